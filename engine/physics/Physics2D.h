#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class Collider2D;
class DistanceJoint2D;
class GameObject;
class Rigidbody2D;
class Transform;
class World;
namespace physics_detail {
struct Impl;
struct BodyRec;
}  // namespace physics_detail

// One hit of a ray cast. Pointers stay valid until the hit object is destroyed.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's body; nullptr for a static collider
    GameObject* gameObject = nullptr;  // the collider's object
    Vec2 point{0, 0};
    Vec2 normal{0, 0};  // surface normal at the hit; the reverse ray direction when the ray starts inside
    float distance = 0;
    float fraction = 0;  // distance / the cast's length (0 when the ray starts inside)
    explicit operator bool() const { return collider != nullptr; }
};

// The 2D physics world of one World, and the queries game code makes against the current world.
//
// Frame: each fixed step runs FixedStep after the fixed-step hooks: transforms moved by game code
// are pushed to their bodies (teleports), pending kinematic moves become velocities, the solver
// steps, dynamic and kinematic bodies write their pose back, and the contacts of the step are
// dispatched (trigger and collision enter, stay and exit, to the collider's object and its body's
// object). Game code never sees the solver while it runs.
//
// Project settings (ProjectSettings.json, key "physics"):
//   {"gravity": [0, -9.81], "velocityIterations": 8, "positionIterations": 3,
//    "ignore": [["Ghost", "Character"], ...]}   // layer pairs that never make contacts
class Physics2D final : public System {
  public:
    SystemKind systemKind() const override { return SystemKind::Physics; }
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    Physics2D();
    ~Physics2D() override;

    // The physics world of `world` (created on first use, configured from its settings).
    static Physics2D& Of(World& world);
    // The current world's physics (nullptr without a current world).
    static Physics2D* Current();

    // --- queries against the current world (empty results without one) ---
    // Nearest hit within `distance` along `direction`; triggers count; colliders containing the
    // origin are hit at fraction 0.
    static RaycastHit2D Raycast(const Vec2& origin, const Vec2& direction, float distance = kInfinity,
                                std::uint32_t layerMask = kAllLayers);
    // Every hit, nearest first (each collider once).
    static std::vector<RaycastHit2D> RaycastAll(const Vec2& origin, const Vec2& direction,
                                                float distance = kInfinity,
                                                std::uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapPoint(const Vec2& point, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(const Vec2& point, std::uint32_t layerMask = kAllLayers);

    // Off: fixed steps do not advance the simulation (fixed-step hooks still run).
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    static Vec2 gravity();
    static void SetGravity(const Vec2& g);
    // Advances the current world's simulation by dt now (for autoSimulation off).
    static void Simulate(float dt);
    // Pushes transform changes made since the last step to the bodies (queries do this themselves).
    static void SyncTransforms();

    // --- the same on this world ---
    RaycastHit2D CastRay(const Vec2& origin, const Vec2& direction, float distance = kInfinity,
                         std::uint32_t layerMask = kAllLayers);
    std::vector<RaycastHit2D> CastRayAll(const Vec2& origin, const Vec2& direction,
                                         float distance = kInfinity, std::uint32_t layerMask = kAllLayers);
    Collider2D* FindOverlapPoint(const Vec2& point, std::uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> FindOverlapPointAll(const Vec2& point, std::uint32_t layerMask = kAllLayers);
    bool autoSimulate() const;
    void SetAutoSimulate(bool on);
    Vec2 worldGravity() const;
    void SetWorldGravity(const Vec2& g);
    void Step(float dt);
    void PushTransforms();

    // Layer pair collision matrix (symmetric); every pair collides by default.
    bool GetLayerCollision(int layerA, int layerB) const;
    void SetLayerCollision(int layerA, int layerB, bool collide);

    // Digest of every body's pose and velocity, in the order the bodies were made (determinism
    // checks: the same scene and inputs give the same value).
    std::uint64_t StateHash() const;
    // Digest of a settled scene: every body's position and angle rounded to a grid of `quantum`
    // (world units; degrees are scaled by the same step), velocities left out, so that two
    // branches of play that leave the bodies resting in the same places agree.
    std::uint64_t StateHash(float quantum) const;
    int bodyCount() const;
    int contactPairCount() const;

    // --- System ---
    void FixedStep(World& world) override;
    void OnLayerChanged(GameObject& object) override;
    GameObject* HitTestPoint(const Vec2& worldPoint, std::uint32_t layerMask) override;

    static constexpr float kInfinity = 1e30f;

  private:
    // The components reach the physics world's internals; game code goes through the calls above.
    friend class Collider2D;
    friend class DistanceJoint2D;
    friend class Rigidbody2D;
    physics_detail::Impl& impl() { return *impl_; }

    void Configure(World& world);
    std::unique_ptr<physics_detail::Impl> impl_;
};

}  // namespace engine
