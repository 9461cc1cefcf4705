#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// The argument a bound callback passes on: nothing, a scalar, a string, a vector, an object, or any
// other payload (for example a pointer event) by pointer.
using CallArg =
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Ref<GameObject>, std::any>;

// One entry of a bound callback list: a method of a component of a target object, chosen in data.
// Without a constant value the entry passes the caller's argument on.
struct CallbackEntry {
    Ref<GameObject> target;
    std::string component;  // registered type name; "GameObject" for the object's own methods
    std::string method;
    bool hasConstant = false;
    CallArg constant;
};

// A list of callbacks invoked in order: entries bound in scene data, then listeners added in code.
// Invoking walks both in place (nothing is copied, nothing allocated). A callback may add and
// remove listeners, its own included, or invoke the list again: a listener added during an
// invoke is called from the next one, a removed one is not called any more. Entries are data and
// stay as loaded while the list runs.
class CallbackList {
  public:
    using ListenerId = std::uint64_t;

    std::vector<CallbackEntry> entries;

    CallbackList() = default;
    CallbackList(const CallbackList& other);
    CallbackList& operator=(const CallbackList& other);

    // Returns the id that removes this listener again.
    ListenerId AddListener(std::function<void(const CallArg&)> listener);
    // False when no such listener is held (already removed, or an id of another list).
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();
    std::size_t listenerCount() const;
    void Invoke(const CallArg& arg = {}) const;

  private:
    struct Listener {
        ListenerId id;
        std::function<void(const CallArg&)> call;
        bool removed = false;
    };
    void Settle() const;

    // Listeners are only marked while an invoke runs (a running callable must stay where it is);
    // additions wait in `joining_`; both settle when the outermost invoke ends.
    mutable std::vector<Listener> listeners_;
    mutable std::vector<Listener> joining_;
    mutable int invoking_ = 0;
    mutable bool marked_ = false;
    ListenerId nextId_ = 0;
};

}  // namespace engine
