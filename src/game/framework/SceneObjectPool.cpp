/*
 * Keeps reusable instances of one template in two lists, handed out and idle. The constructor
 * fills the idle list. Get moves an object to the handed-out list and Deactive moves it back, both
 * falling on Make or SetActive(false) so that idle objects stay inactive. The size bounds only the
 * initial fill and what CleanUpObjects keeps, so Get can grow the pool past it.
 */
#include "src/game/framework/SceneObjectPool.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace BoltfallGame {

SceneObjectPool::SceneObjectPool(engine::TemplateRef tmpl, int size, engine::Transform* parent)
    : max_size(size),
      saveTemplate(std::move(tmpl)),
      saveParent(parent),
      world_(parent ? &parent->world() : engine::World::Current()) {
    for (int i = 0; i < size; ++i)
        if (engine::GameObject* o = Make()) deactiveGroup.emplace_back(o);
}

engine::GameObject* SceneObjectPool::Make() {
    if (!saveTemplate) {
        engine::Log::Error("SceneObjectPool: no template to make objects from");
        return nullptr;
    }
    if (!world_) {
        engine::Log::Error("SceneObjectPool: no world to make '" + saveTemplate->path + "' in");
        return nullptr;
    }
    engine::Transform* parent = saveParent.Get();
    // An empty parent is valid if none was ever set; one that was set and has since been destroyed
    // stops creation.
    if (!parent && saveParent.get_life()) {
        engine::Log::Error("SceneObjectPool: the parent of '" + saveTemplate->path + "' is gone");
        return nullptr;
    }
    // At the parent's origin with no rotation, as a fresh instance made there would be.
    engine::GameObject* o = world_->Instantiate(*saveTemplate, parent, false);
    if (!o) return nullptr;  // the instantiation logged why
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    o->SetActive(false);
    return o;
}

bool SceneObjectPool::Holds(const std::vector<engine::Ref<engine::GameObject>>& v,
                            const engine::GameObject* o) {
    return std::any_of(v.begin(), v.end(), [o](const auto& r) { return r.Get() == o; });
}

// Takes the most recently returned object, still inactive, so the caller must position and
// activate it. Null means that making a new one failed.
engine::GameObject* SceneObjectPool::Get() {
    engine::GameObject* o = nullptr;
    if (!deactiveGroup.empty()) {
        o = deactiveGroup.back().Get();  // null when the pooled object was destroyed meanwhile
        deactiveGroup.pop_back();
    }
    if (!o) o = Make();
    if (!o) return nullptr;
    activeGroup.emplace_back(o);
    return o;
}

void SceneObjectPool::Deactive(engine::GameObject* object) {
    if (!object || !object->IsAlive()) return;
    auto it = std::find_if(activeGroup.begin(), activeGroup.end(),
                           [object](const auto& r) { return r.Get() == object; });
    if (it != activeGroup.end()) activeGroup.erase(it);
    // Runs before the Holds check, so a nested return triggered by the deactivation is also caught
    // as a duplicate.
    object->SetActive(false);
    // A second return of the same object must not let two users get it.
    if (!Holds(deactiveGroup, object)) deactiveGroup.emplace_back(object);
}

void SceneObjectPool::Release(engine::GameObject* object) {
    if (object && world_) world_->Destroy(object);
}

// Takes back every handed-out object, even one in use, then trims to the size. With size 2, one
// idle and three handed out, the last handed out is kept and the other two are destroyed.
void SceneObjectPool::CleanUpObjects() {
    // A negative size counts as 0, so nothing is kept.
    const std::size_t limit = static_cast<std::size_t>(std::max(max_size, 0));
    while (!activeGroup.empty()) {
        engine::GameObject* o = activeGroup.back().Get();
        activeGroup.pop_back();
        if (!o || Holds(deactiveGroup, o)) continue;
        if (deactiveGroup.size() < limit) {
            o->SetActive(false);
            deactiveGroup.emplace_back(o);
        } else {
            Release(o);
        }
    }
    while (deactiveGroup.size() > limit) {
        Release(deactiveGroup.back().Get());
        deactiveGroup.pop_back();
    }
}

// Destroys handed-out objects too, so users must drop their pointers first.
void SceneObjectPool::ClearAll() {
    for (auto& r : activeGroup)
        Release(r.Get());
    for (auto& r : deactiveGroup)
        Release(r.Get());
    activeGroup.clear();
    deactiveGroup.clear();
}

}  // namespace BoltfallGame
