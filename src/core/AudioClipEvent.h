#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class AudioClipEventListener;
using BoundAudioClipEvent = BoundEvent<std::shared_ptr<engine::AudioClip>>;

// A channel carrying an audio clip from its dispatchers to the active AudioClipEventListeners.
class AudioClipEvent final : public EventChannel<AudioClipEventListener, std::shared_ptr<engine::AudioClip>> {
};

// Invokes Response with the value whenever its Event is raised while it is active.
class AudioClipEventListener final
    : public EventChannelListener<AudioClipEventListener, AudioClipEvent, BoundAudioClipEvent,
                                  std::shared_ptr<engine::AudioClip>> {};

// Raises RaiseEvent with the value from OnTriggerEvent (bound to interface events in data).
class AudioClipEventDispatcher final
    : public EventChannelDispatcher<AudioClipEvent, std::shared_ptr<engine::AudioClip>> {};

}  // namespace Zandor
