#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Collision2D;

// A piece of behaviour or data attached to one scene object.
//
// Hook states (see World for when each hook runs):
//   constructed --(object first active in hierarchy)--> created: OnCreate, then OnEnable if enabled
//   created+enabled+active --(before its first update phase)--> started: OnStart (once ever)
//   enabled & active in hierarchy <--> not: OnEnable / OnDisable (paired; never two in a row)
//   destroyed: OnDisable if the pair is open, then OnDestroy if it was created; handles test null
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool WasCreated() const { return created_; }
    bool WasStarted() const { return started_; }

    // Registered type name ("BoxCollider2D"); falls back to the C++ name for unregistered types.
    std::string TypeName() const;

    // Timed routines owned by this component (see Routine.h).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Contact callbacks from 2D physics; they reach disabled components too.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class World;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableOpen_ = false;   // OnEnable delivered without its OnDisable yet
    bool startQueued_ = false;  // waiting in the world's first-frame queue
    bool hadRoutines_ = false;  // a routine was ever started on it (skips scans when stopping)
    int slot_ = -1;             // index in the world's hook list, -1 when not listed
};

}  // namespace engine

#include "engine/core/GameObject.h"
