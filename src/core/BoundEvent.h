#pragma once

#include <any>
#include <functional>
#include <type_traits>

#include "engine/core/Callback.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Math.h"

namespace Zandor {

// A bound callback list with a typed argument: the entries chosen in scene data and the listeners
// added in code are called in order with the value.
template <class... A>
class BoundEvent : public engine::CallbackList {
    static_assert(sizeof...(A) <= 1, "a bound event passes at most one argument");

  public:
    void Invoke(const A&... value) const { engine::CallbackList::Invoke(ToCallArg(value...)); }

    // Returns the id that removes the listener again (RemoveListener).
    ListenerId AddListener(std::function<void(const A&...)> listener) {
        return engine::CallbackList::AddListener(
            [listener = std::move(listener)](const engine::CallArg& arg) {
                listener(engine::detail::FromCallArg<A>(arg)...);
            });
    }

  private:
    static engine::CallArg ToCallArg() { return {}; }
    template <class V>
    static engine::CallArg ToCallArg(const V& value) {
        // Scalars, strings and vectors travel as themselves (so data bindings can take them);
        // anything else (arrays, rectangles, textures, clips) as an opaque payload.
        if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                      std::is_same_v<V, std::string> || std::is_same_v<V, engine::Vec2> ||
                      std::is_same_v<V, engine::Vec3>)
            return engine::CallArg(value);
        else
            return engine::CallArg(std::any(value));
    }
};

// The bound list with a 2D vector argument (a rope's cut event passes the cut point).
using BoundVectorEvent = BoundEvent<engine::Vec2>;

}  // namespace Zandor
