#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Assets.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

// Scene and template files.
//
// A template file is one object; a scene file is {"objects": [object, ...]}. An object:
//   {"name": "Pin", "id": "pin1", "active": true, "layer": "Pin" | 8, "tag": "Player",
//    "position": [x, y(, z)], "rotation": degrees | [x, y, z] | {"quat": [x, y, z, w]},
//    "scale": s | [x, y(, z)],
//    "components": [{"type": "BoxCollider2D", "id": "c1", "enabled": true, <fields>...}],
//    "children": [object, ...],
//    "template": "Templates/Pin"}
// With "template", the object is an instance of that template file: its other keys override the
// instance root's values, and "components" entries fill in the root's component of that type (or
// add one). Ids are local to the file they are written in. References between objects resolve
// after every object of the file exists, so they may point forwards.
//
// Objects are built first and activated afterwards (by the caller), so a file with any fault
// creates nothing: the error names the file, the object path and the field.
namespace SceneFile {

// The most objects one scene load or one instantiation may create: templates that nest instances
// of each other multiply, and a few small files could otherwise ask for millions of objects.
inline constexpr std::size_t kMaxObjectsPerLoad = 20000;

// Builds a template instance under parent, not yet active. nullptr (error logged) on a fault.
GameObject* Build(World& world, const TemplateData& tmpl, Transform* parent);
// Builds the objects of a scene document as roots of scene, not yet active; false on a fault
// (error logged, nothing left behind).
bool BuildScene(World& world, Scene& scene, const nlohmann::json& doc, const std::string& file);
// Activates the roots that BuildScene made.
void ActivateScene(World& world, Scene& scene);

}  // namespace SceneFile
}  // namespace engine
