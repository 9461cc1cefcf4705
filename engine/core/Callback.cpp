#include "engine/core/Callback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {

void CallbackList::Invoke(const CallArg& arg) const {
    // Copies: a callback may change the list it was called from.
    const std::vector<CallbackEntry> entries_copy = entries;
    for (const auto& e : entries_copy) {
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
        bool found = false;
        for (auto& c : target->components()) {
            if (!c->IsAlive() || c->TypeName() != e.component) continue;
            if (const MethodInfo* m = Registry::FindMethod(*c, e.method)) {
                m->invoke(*c, a);
                found = true;
            }
            break;
        }
        if (!found)
            Log::Error("Bound callback: no method '" + e.method + "' of a '" + e.component + "' on '" +
                       target->Path() + "'");
    }
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        l(arg);
}

}  // namespace engine
