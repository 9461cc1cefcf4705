#pragma once

#include <any>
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
class CallbackList {
  public:
    std::vector<CallbackEntry> entries;

    void AddListener(std::function<void(const CallArg&)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void Invoke(const CallArg& arg = {}) const;

  private:
    std::vector<std::function<void(const CallArg&)>> listeners_;
};

}  // namespace engine
