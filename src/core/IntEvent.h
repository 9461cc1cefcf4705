#pragma once

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class IntEventListener;
using BoundIntEvent = BoundEvent<int>;

// A channel carrying a 32-bit integer from its dispatchers to the active IntEventListeners.
class IntEvent final : public EventChannel<IntEventListener, int> {};

// Invokes Response with the value whenever its Event is raised while it is active.
class IntEventListener final : public EventChannelListener<IntEventListener, IntEvent, BoundIntEvent, int> {};

}  // namespace Zandor
