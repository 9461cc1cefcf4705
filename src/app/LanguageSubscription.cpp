/*
 * Holds at most one language-changed subscription for its owner, with a token of 0 meaning none.
 */
#include "src/app/LanguageSubscription.h"

#include "src/app/Localization.h"
#include "src/core/Logger.h"

namespace BoltfallGame {

void LanguageSubscription::Subscribe(std::function<void()> handler, bool reportMissing,
                                     const std::string& owner) {
    // Gives back an earlier token first; overwriting it would leave the old handler registered
    // with no way to remove it.
    Unsubscribe();
    if (auto* listener = Zandor::EventListener::Instance()) {
        token_ = listener->AddLanguageChangedEvents(std::move(handler));
    } else if (reportMissing) {
        Zandor::Logger::Error(
            "no EventListener in the scene: '" + owner + "' keeps its language until it is shown again",
            Localization::TAG);
    }
}

void LanguageSubscription::Unsubscribe() {
    if (token_ == 0) return;
    if (auto* listener = Zandor::EventListener::Instance()) listener->RemoveLanguageChangedEvents(token_);
    // Cleared even when the listener has already gone, so repeated calls do nothing.
    token_ = 0;
}

}  // namespace BoltfallGame
