#pragma once

#include <string>

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class StringEventListener;
using BoundStringEvent = BoundEvent<std::string>;

// A channel carrying a string from its dispatchers to the active StringEventListeners.
class StringEvent final : public EventChannel<StringEventListener, std::string> {};

// Invokes Response with the value whenever its Event is raised while it is active.
class StringEventListener final
    : public EventChannelListener<StringEventListener, StringEvent, BoundStringEvent, std::string> {};

}  // namespace Zandor
