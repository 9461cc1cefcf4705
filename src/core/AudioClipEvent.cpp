/*
 * Registers the audio clip channel as an asset and its listener and dispatcher as components, each
 * with its event method, by name.
 */
#include "src/core/AudioClipEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(AudioClipEvent, "AudioClipEvent");
ENGINE_REGISTER_COMPONENT(AudioClipEventListener, "AudioClipEventListener");
ENGINE_REGISTER_METHOD(AudioClipEventListener, OnEventRaised);
ENGINE_REGISTER_COMPONENT(AudioClipEventDispatcher, "AudioClipEventDispatcher");
ENGINE_REGISTER_METHOD(AudioClipEventDispatcher, OnTriggerEvent);

}  // namespace Zandor
