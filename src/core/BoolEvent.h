#pragma once

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class BoolEventListener;
using BoundBoolEvent = BoundEvent<bool>;

// A channel carrying a bool from its dispatchers to the active BoolEventListeners.
class BoolEvent final : public EventChannel<BoolEventListener, bool> {};

// Invokes Response with the value whenever its Event is raised while it is active.
class BoolEventListener final
    : public EventChannelListener<BoolEventListener, BoolEvent, BoundBoolEvent, bool> {};

// Raises RaiseEvent with the value from OnTriggerEvent (bound to interface events in data).
class BoolEventDispatcher final : public EventChannelDispatcher<BoolEvent, bool> {};

}  // namespace Zandor
