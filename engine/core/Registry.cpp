/*
 * Keeps process-wide tables of component types, asset types and named methods, which data loading
 * searches by name. SendMessage combines them with a live object: it looks up the method for each
 * component and invokes it.
 */
#include "engine/core/Registry.h"

#include <map>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
struct Tables {
    std::vector<ComponentTypeInfo> components;
    std::vector<AssetTypeInfo> assets;
    // Several types may declare the same method name. The transparent comparison lets a
    // string_view be looked up directly.
    std::multimap<std::string, MethodInfo, std::less<>> methods;
};
// Built on first use, so registration from static initializers in other source files finds the
// tables ready.
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

void Registry::AddComponentType(ComponentTypeInfo info) {
    T().components.push_back(std::move(info));
}
void Registry::AddAssetType(AssetTypeInfo info) {
    T().assets.push_back(std::move(info));
}
void Registry::AddMethod(MethodInfo info) {
    std::string name = info.name;
    T().methods.emplace(std::move(name), std::move(info));
}

// The pointer refers into a vector, so adding another component type may invalidate it.
const ComponentTypeInfo* Registry::FindComponentType(std::string_view name) {
    for (auto& c : T().components)
        if (c.name == name) return &c;
    return nullptr;
}

const ComponentTypeInfo* Registry::FindComponentType(std::type_index type) {
    for (auto& c : T().components)
        if (c.type == type) return &c;
    return nullptr;
}

const AssetTypeInfo* Registry::FindAssetType(std::string_view name) {
    for (auto& a : T().assets)
        if (a.name == name) return &a;
    return nullptr;
}

// Among entries of one name, the first registered whose accepts test passes wins.
const MethodInfo* Registry::FindMethod(const Component& c, std::string_view name) {
    auto [first, last] = T().methods.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second.accepts(c)) return &it->second;
    return nullptr;
}

bool Registry::HasMethodNamed(std::string_view name) {
    return T().methods.find(name) != T().methods.end();
}

int Registry::SendMessage(GameObject& object, std::string_view name, const CallArg& arg) {
    // Collects references first, because an invoked method may add or remove components. Those
    // gone by their turn are skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components())
        targets.emplace_back(c.get());
    int delivered = 0;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c) continue;
        if (const MethodInfo* m = FindMethod(*c, name)) {
            m->invoke(*c, arg);
            ++delivered;
        }
    }
    return delivered;
}

}  // namespace engine
