/*
 * Calls the entries bound in data and then the listeners added in code, and keeps the listener
 * storage steady while callbacks change it. Invoke counts its nesting in invoking_; while that is
 * above zero, additions go to joining_ and removals from listeners_ only set a flag. When the
 * outermost Invoke ends, Settle applies both. The members it changes are mutable, since Invoke is
 * const.
 */
#include "engine/core/Callback.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {
// Compares through the registry's own name, without making a string per call.
bool NamedAs(const Component& c, std::string_view name) {
    // An unregistered type is compared by its typeid name, the same fallback that
    // Component::TypeName uses.
    const ComponentTypeInfo* info = Registry::FindComponentType(typeid(c));
    return info ? info->name == name : name == typeid(c).name();
}
}  // namespace

// A copy takes the entries and the live listeners; it never shares an invoke in progress.
CallbackList::CallbackList(const CallbackList& other) : entries(other.entries), nextId_(other.nextId_) {
    for (const auto* list : {&other.listeners_, &other.joining_})
        for (const Listener& l : *list)
            if (!l.removed) listeners_.push_back({l.id, l.call});
}

CallbackList& CallbackList::operator=(const CallbackList& other) {
    if (this != &other) {
        CallbackList copy(other);
        entries = std::move(copy.entries);
        // During an invoke this only flags the old listeners, so the running one stays in place,
        // and the copied ones wait in joining_ until Settle.
        RemoveAllListeners();
        for (Listener& l : copy.listeners_)
            (invoking_ > 0 ? joining_ : listeners_).push_back(std::move(l));
        // The counter never goes back: with 5 here and 3 in the other list it stays 5, so
        // AddListener gives 6 next and not an id it has handed out before.
        nextId_ = std::max(nextId_, copy.nextId_);
    }
    return *this;
}

CallbackList::ListenerId CallbackList::AddListener(std::function<void(const CallArg&)> listener) {
    const ListenerId id = ++nextId_;
    (invoking_ > 0 ? joining_ : listeners_).push_back({id, std::move(listener)});
    return id;
}

bool CallbackList::RemoveListener(ListenerId id) {
    for (auto* list : {&listeners_, &joining_})
        for (std::size_t i = 0; i < list->size(); ++i) {
            Listener& l = (*list)[i];
            if (l.id != id || l.removed) continue;
            // A listener still in joining_ can be erased at once, because Invoke never calls one
            // from there.
            if (invoking_ > 0 && list == &listeners_) {  // it may be running: mark it
                l.removed = true;
                marked_ = true;
            } else {
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
    return false;
}

void CallbackList::RemoveAllListeners() {
    joining_.clear();
    if (invoking_ == 0) {
        listeners_.clear();
        return;
    }
    for (Listener& l : listeners_)
        l.removed = true;
    marked_ = !listeners_.empty();
}

std::size_t CallbackList::listenerCount() const {
    std::size_t n = joining_.size();
    for (const Listener& l : listeners_)
        n += l.removed ? 0 : 1;
    return n;
}

void CallbackList::Settle() const {
    if (marked_) {
        // Erasing comes before appending, so the survivors keep their order and the new listeners
        // are called after them.
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        marked_ = false;
    }
    if (!joining_.empty()) {
        for (Listener& l : joining_)
            listeners_.push_back(std::move(l));
        joining_.clear();
    }
}

void CallbackList::Invoke(const CallArg& arg) const {
    struct Depth {
        const CallbackList& list;
        explicit Depth(const CallbackList& l) : list(l) { ++list.invoking_; }
        ~Depth() {
            // Being in a destructor, this also runs when a callback throws, so the count cannot
            // stay raised.
            if (--list.invoking_ == 0) list.Settle();
        }
    } depth(*this);

    // Entries are read by index and not touched after their call.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CallbackEntry& e = entries[i];
        GameObject* target = e.target.Get();
        if (!target) continue;  // target destroyed: the binding is dead, as with any handle
        const CallArg& a = e.hasConstant ? e.constant : arg;
        if (e.component == "GameObject") {
            if (e.method == "SetActive")
                target->SetActive(std::holds_alternative<bool>(a) && std::get<bool>(a));
            else
                Log::Error("Bound callback: GameObject has no method '" + e.method + "'");
            continue;
        }
        const MethodInfo* method = nullptr;
        Component* receiver = nullptr;
        // The first living component of that name is the receiver, and later ones of the same type
        // are not tried. The loop is left before the method runs, so the method may change the
        // object's components.
        for (auto& c : target->components()) {
            if (!c->IsAlive() || !NamedAs(*c, e.component)) continue;
            method = Registry::FindMethod(*c, e.method);
            receiver = c.get();
            break;
        }
        if (!method) {
            Log::Error("Bound callback: no method '" + e.method + "' of a '" + e.component + "' on '" +
                       target->Path() + "'");
            continue;
        }
        method->invoke(*receiver, a);
    }
    // Listeners added meanwhile are in `joining_`, so this list neither grows nor moves here.
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        if (!listeners_[i].removed) listeners_[i].call(arg);
}

}  // namespace engine
