#pragma once

#include <string>
#include <vector>

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class StringArrayEventListener;
using BoundStringArrayEvent = BoundEvent<std::vector<std::string>>;

// A channel carrying an array of strings from its dispatchers to the active StringArrayEventListeners.
class StringArrayEvent final : public EventChannel<StringArrayEventListener, std::vector<std::string>> {};

// Invokes Response with the value whenever its Event is raised while it is active.
class StringArrayEventListener final
    : public EventChannelListener<StringArrayEventListener, StringArrayEvent, BoundStringArrayEvent,
                                  std::vector<std::string>> {};

}  // namespace Zandor
