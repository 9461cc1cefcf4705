#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "src/core/SingletonComponent.h"

namespace Zandor {

// An app-wide notification that any thread may subscribe to and leave: the subscriber list is an
// immutable snapshot replaced by compare-and-exchange, so adding and removing never lock and a
// dispatch always sees a whole list.
class AtomicMulticast {
  public:
    using Handler = std::function<void()>;
    using Token = std::uint64_t;

    AtomicMulticast();
    // Returns the token that removes this subscription.
    Token Add(Handler handler);
    // Unknown or already removed tokens are ignored.
    void Remove(Token token);
    // Calls the current subscribers in subscription order; nothing when there are none.
    void Invoke() const;
    std::size_t Count() const;

  private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Token> nextToken_{1};
};

// The scene singleton of two app-wide notifications: the reset button and a change of language.
// Subscribers are the text and font loaders and the views that show localised text.
class EventListener final : public Utilities::SingletonComponent<EventListener> {
  public:
    AtomicMulticast::Token AddResetButtonEvents(AtomicMulticast::Handler handler) {
        return ResetButtonEvents.Add(std::move(handler));
    }
    void RemoveResetButtonEvents(AtomicMulticast::Token token) { ResetButtonEvents.Remove(token); }
    AtomicMulticast::Token AddLanguageChangedEvents(AtomicMulticast::Handler handler) {
        return LanguageChangedEvents.Add(std::move(handler));
    }
    void RemoveLanguageChangedEvents(AtomicMulticast::Token token) { LanguageChangedEvents.Remove(token); }

    void DispatchResetButton() { ResetButtonEvents.Invoke(); }
    void DispatchLanguageChanged() { LanguageChangedEvents.Invoke(); }

  private:
    AtomicMulticast ResetButtonEvents;
    AtomicMulticast LanguageChangedEvents;
};

}  // namespace Zandor
