#pragma once

#include <functional>
#include <string>

#include "src/core/EventListener.h"

namespace BoltfallGame {

// A label component's place in the language-changed notification of the scene's EventListener:
// taken on the component's first frame and given back on its destruction (the text and font
// loaders all follow that rule).
class LanguageSubscription {
  public:
    // Subscribes handler when the scene has an EventListener. Without one, reportMissing says so
    // once, naming the owner: such a label follows a change of language only when shown again.
    void Subscribe(std::function<void()> handler, bool reportMissing, const std::string& owner);
    void Unsubscribe();

  private:
    Zandor::AtomicMulticast::Token token_ = 0;
};

}  // namespace BoltfallGame
