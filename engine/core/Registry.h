#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Callback.h"

namespace engine {

class Component;
class DataAsset;
class GameObject;
struct ReadContext;

// Types and methods that data files may name.
struct ComponentTypeInfo {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;  // fields from data
};

struct AssetTypeInfo {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DataAsset>()> create;
    std::function<void(DataAsset&, const nlohmann::json&, ReadContext&)> read;
};

struct MethodInfo {
    std::string name;
    std::function<bool(const Component&)> accepts;  // the component is of the declaring type
    std::function<void(Component&, const CallArg&)> invoke;
};

class Registry {
  public:
    static void AddComponentType(ComponentTypeInfo info);
    static void AddAssetType(AssetTypeInfo info);
    static void AddMethod(MethodInfo info);

    static const ComponentTypeInfo* FindComponentType(std::string_view name);
    static const ComponentTypeInfo* FindComponentType(std::type_index type);
    static const AssetTypeInfo* FindAssetType(std::string_view name);
    // The method `name` declared by the component's type (or a base of it).
    static const MethodInfo* FindMethod(const Component& c, std::string_view name);
    static bool HasMethodNamed(std::string_view name);
    // Calls `name` on every component of the object that declares it; returns how many got it.
    static int SendMessage(GameObject& object, std::string_view name, const CallArg& arg = {});
};

}  // namespace engine
