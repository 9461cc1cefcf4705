#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/World.h"
#include "src/core/Logger.h"

namespace Zandor::Utilities::detail {

// The simple class name of a singleton type, without namespace or template arguments: the name it
// is registered under for data files when it has one, otherwise its demangled C++ name.
std::string SimpleTypeName(const std::type_info& type);

// Steps shared by the auto-creating singletons when their slot is empty: look for a T in the
// loaded scenes (the first one wins; several are an error), else make a root object named after
// T and add one. Returns nullptr only when no world is running.
template <class T>
T* FindOrCreateInstance() {
    const std::string name = SimpleTypeName(typeid(T));
    Logger::Info("Don't have " + name + " on Scene", Logger::TAG);
    engine::World* world = engine::World::Current();
    if (!world) {
        Logger::Error("No running world to create " + name + " in", Logger::TAG);
        return nullptr;
    }
    const std::vector<T*> found = world->FindObjectsOfType<T>();
    if (!found.empty()) {
        if (found.size() > 1) Logger::Error("There is more than one " + name + " in the scene.", Logger::TAG);
        return found.front();
    }
    engine::GameObject* object = world->CreateObject(name);
    return object->AddComponent<T>();
}

}  // namespace Zandor::Utilities::detail
