/*
 * Registers the EventListener component and implements the subscriber list behind its two
 * notifications. Writers copy the current list, change the copy and publish it by
 * compare-and-exchange, while Invoke walks whichever list it loaded.
 */
#include "src/core/EventListener.h"

#include <algorithm>

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_COMPONENT(EventListener, "EventListener");

AtomicMulticast::AtomicMulticast() : list_(std::make_shared<const List>()) {}

AtomicMulticast::Token AtomicMulticast::Add(Handler handler) {
    // Relaxed order is enough because the counter only has to hand out distinct numbers.
    const Token token = nextToken_.fetch_add(1, std::memory_order_relaxed);
    std::shared_ptr<const List> current = list_.load();
    std::shared_ptr<const List> next;
    // A failed exchange reloads current, so each retry starts from the newest list.
    do {
        auto copy = std::make_shared<List>(*current);
        // The handler is copied, not moved, because a retry needs it again.
        copy->push_back({token, handler});
        next = std::move(copy);
    } while (!list_.compare_exchange_weak(current, next));
    return token;
}

void AtomicMulticast::Remove(Token token) {
    std::shared_ptr<const List> current = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto it =
            std::find_if(current->begin(), current->end(), [&](const Entry& e) { return e.token == token; });
        if (it == current->end()) return;
        auto copy = std::make_shared<List>(*current);
        copy->erase(copy->begin() + (it - current->begin()));
        next = std::move(copy);
    } while (!list_.compare_exchange_weak(current, next));
}

void AtomicMulticast::Invoke() const {
    // The snapshot stays valid even if a handler subscribes or leaves meanwhile.
    const std::shared_ptr<const List> snapshot = list_.load();
    // A handler removed after the load is still called in this pass.
    for (const Entry& e : *snapshot)
        if (e.handler) e.handler();
}

std::size_t AtomicMulticast::Count() const {
    return list_.load()->size();
}

}  // namespace Zandor
