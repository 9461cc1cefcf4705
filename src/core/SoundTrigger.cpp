/*
 * Turns an invoked trigger into one play of the configured effect; an unset ID or absent sound
 * system plays nothing.
 */
#include "src/core/SoundTrigger.h"

#include "engine/core/FieldIO.h"
#include "src/core/SoundSystem.h"

namespace Zandor {

ENGINE_REGISTER_COMPONENT(SoundTrigger, "SoundTrigger");
ENGINE_REGISTER_METHOD(SoundTrigger, TriggerSFX);

void SoundTrigger::TriggerSFX() {
    if (ID == ExSoundIDs::EMPTY) return;
    if (SoundSystem* sound = SoundSystem::Instance()) sound->PlaySFX(ID);
}

}  // namespace Zandor
