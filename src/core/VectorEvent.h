#pragma once

#include "engine/core/Math.h"

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class VectorEventListener;
using BoundVector3Event = BoundEvent<engine::Vec3>;

// A channel carrying a 3D vector from its dispatchers to the active VectorEventListeners.
class VectorEvent final : public EventChannel<VectorEventListener, engine::Vec3> {};

// Invokes Response with the value whenever its Event is raised while it is active.
class VectorEventListener final
    : public EventChannelListener<VectorEventListener, VectorEvent, BoundVector3Event, engine::Vec3> {};

// Raises RaiseEvent with the value from OnTriggerEvent (bound to interface events in data).
class VectorEventDispatcher final : public EventChannelDispatcher<VectorEvent, engine::Vec3> {};

}  // namespace Zandor
