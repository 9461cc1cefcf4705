#pragma once

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class FloatEventListener;
using BoundFloatEvent = BoundEvent<float>;

// A channel carrying a float from its dispatchers to the active FloatEventListeners.
class FloatEvent final : public EventChannel<FloatEventListener, float> {};

// Invokes Response with the value whenever its Event is raised while it is active.
class FloatEventListener final
    : public EventChannelListener<FloatEventListener, FloatEvent, BoundFloatEvent, float> {};

// Raises RaiseEvent with the value from OnTriggerEvent (bound to interface events in data).
class FloatEventDispatcher final : public EventChannelDispatcher<FloatEvent, float> {};

}  // namespace Zandor
