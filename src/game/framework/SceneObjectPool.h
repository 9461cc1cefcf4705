#pragma once

#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class World;
}

namespace BoltfallGame {

// A pool of deactivated scene objects made from one template, parented under one node. Objects
// handed out are activated by the caller and come back through Deactive(); the pool never refuses
// and grows when it runs dry.
class SceneObjectPool {
  public:
    // Instantiates `size` objects in advance.
    SceneObjectPool(engine::TemplateRef tmpl, int size, engine::Transform* parent);
    SceneObjectPool(const SceneObjectPool&) = delete;
    SceneObjectPool& operator=(const SceneObjectPool&) = delete;

    // A deactivated object: the last returned one, or a new one. nullptr only when the template
    // cannot be built (error logged).
    engine::GameObject* Get();
    // Get(), then its component T. An object without one goes straight back to the pool.
    template <class T>
    T* Get() {
        engine::GameObject* o = Get();
        if (!o) return nullptr;
        if (T* t = o->GetComponent<T>()) return t;
        Deactive(o);
        return nullptr;
    }
    // Takes an object back, deactivated (also one this pool did not hand out).
    void Deactive(engine::GameObject* object);
    // Takes every handed-out object back, keeping at most the initial size and destroying the rest.
    void CleanUpObjects();
    // Destroys every object of the pool.
    void ClearAll();

    std::size_t ReadyCount() const { return deactiveGroup.size(); }
    std::size_t ActiveCount() const { return activeGroup.size(); }
    int MaxSize() const { return max_size; }

  private:
    engine::GameObject* Make();
    void Release(engine::GameObject* object);
    static bool Holds(const std::vector<engine::Ref<engine::GameObject>>& v, const engine::GameObject* o);

    std::vector<engine::Ref<engine::GameObject>> deactiveGroup;  // a stack: last returned, first reused
    std::vector<engine::Ref<engine::GameObject>> activeGroup;
    int max_size = 20;
    engine::TemplateRef saveTemplate;
    engine::Ref<engine::Transform> saveParent;
    engine::World* world_;
};

}  // namespace BoltfallGame
