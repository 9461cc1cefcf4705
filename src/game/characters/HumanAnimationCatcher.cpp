/*
 * Registers the relay component and its seventeen event methods by name. An event method added to
 * the header needs its own line here to be registered like the others.
 */
#include "src/game/characters/HumanAnimationCatcher.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(HumanAnimationCatcher, "HumanAnimationCatcher");
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnWinEndEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnLoseEndEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnInfectedStandUpEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnSpittingEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnAttackHitEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnGiveItemEndEvent);
// The method and its slot differ in name here: this one fires ReceivingEndEvent.
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnReceiveItemEndEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnStartSlapping);
// Fires SlapHitEvent, the slot through which a girl's slap reaches her opponent.
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnSlappingHit);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnEndSlapping);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnWriteEndEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnDeadEndEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnCatchedEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnThrowEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnPunchHitEvent);
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnPickItemEvent);
// Fires PressedButtonEvent, with the words of the name swapped.
ENGINE_REGISTER_METHOD(HumanAnimationCatcher, OnButtonPressedEvent);

}  // namespace BoltfallGame
