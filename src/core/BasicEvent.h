#pragma once

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class BasicEventListener;

// A channel carrying an event without payload from its dispatchers to the active BasicEventListeners.
class BasicEvent final : public EventChannel<BasicEventListener> {};

// Invokes Response whenever its Event is raised while it is active.
class BasicEventListener final : public EventChannelListener<BasicEventListener, BasicEvent, BoundEvent<>> {};

// Raises RaiseEvent from OnTriggerEvent (bound to interface events in data).
class BasicEventDispatcher final : public EventChannelDispatcher<BasicEvent> {};

}  // namespace Zandor
