#pragma once

// Internal to engine/physics: the Box2D side of the 2D physics. Game code never includes this.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

namespace engine {
class Collider2D;
class DistanceJoint2D;
class GameObject;
class Physics2D;
class Rigidbody2D;
class Transform;
class World;
}  // namespace engine

namespace engine::physics_detail {

struct Impl;

// A collider's shape in its object's local space, as the collider describes it.
struct ShapeBuilder {
    enum class Kind { None, Circle, Polygon, Edges };
    Kind kind = Kind::None;
    Vec2 center{0, 0};
    float radius = 0;
    std::vector<Vec2> points;
};

// One Box2D body: a Rigidbody2D's, or the implicit static body of a collider without one.
struct BodyRec {
    Impl* impl = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // nullptr for an implicit static body
    Transform* transform = nullptr;
    std::vector<Collider2D*> colliders;
    std::size_t index = 0;            // position in Impl::bodies
    std::uint64_t syncedVersion = 0;  // transform chain version the body last agreed with
    Vec3 scale{1, 1, 1};              // world scale the fixtures were built for
    b2Vec2 lastPosition{0, 0};        // pose last written to (or read from) the transform
    float lastAngle = 0;
    // Kinematic move requests for the next step.
    bool moveRequested = false;
    bool rotateRequested = false;
    b2Vec2 moveTarget{0, 0};
    float rotateTarget = 0;  // radians
};

struct ColliderRec {
    Impl* impl = nullptr;
    Collider2D* collider = nullptr;
    std::uint32_t id = 0;          // stable per world; orders pairs and ties deterministically
    std::uint32_t generation = 0;  // changes whenever the collider leaves the simulation
    std::vector<b2Fixture*> fixtures;
    BodyRec* owner = nullptr;
    std::unique_ptr<BodyRec> ownBody;   // the implicit static body, when no Rigidbody2D owns it
    std::uint64_t relativeVersion = 0;  // chain version between the collider and its body's transform
    int pairCount = 0;
    bool active = false;  // between the collider's enable and disable hooks
};

struct JointRec {
    Impl* impl = nullptr;
    b2Joint* joint = nullptr;
};

// A pair of colliders touching after the last step.
struct Pair {
    Collider2D* a = nullptr;  // lower id
    Collider2D* b = nullptr;
    std::uint32_t stamp = 0;
    bool trigger = false;
    bool manual = false;         // found by the engine's own overlap test (no Box2D contact)
    std::size_t eventIndex = 0;  // this step's event for the pair
};

enum class Phase { Enter, Stay, Exit };

struct ContactEvent {
    Collider2D* a;
    Collider2D* b;
    std::uint32_t genA, genB;
    bool trigger;
    bool manual;
    Phase phase;
    b2Vec2 relativeVelocityAB;  // velocity of b minus a
    bool haveVelocity;
    // The Box2D contact found for the pair, usable while no fixture, body or contact has been
    // destroyed since (epoch unchanged) and the pair has no second contact (multi).
    b2Contact* contact = nullptr;
    std::uint64_t epoch = 0;
    bool multi = false;
};

struct Impl final : b2ContactFilter, b2ContactListener, b2DestructionListener {
    explicit Impl(Physics2D& owner);
    ~Impl() override;

    // A collider's record, for the helpers of this file that are not members.
    static ColliderRec* Rec(const Collider2D& c);

    Physics2D& physics;
    World* world = nullptr;
    b2World b2world;
    b2Body* anchorBody = nullptr;  // static body at the origin for joints anchored in the world
    bool autoSimulation = true;
    int velocityIterations = 8;
    int positionIterations = 3;
    std::uint32_t collideMask[32];
    std::vector<BodyRec*> bodies;
    std::vector<DistanceJoint2D*> joints;
    std::uint32_t nextColliderId = 1;
    std::unordered_map<std::uint64_t, Pair> pairs;
    std::uint32_t stamp = 0;
    bool stepping = false;
    int dispatchDepth = 0;
    std::vector<ContactEvent> events;
    std::uint64_t epoch = 0;  // bumped whenever Box2D contacts may have been destroyed
    std::vector<std::unique_ptr<Collision2D>> scratch;  // one record per dispatch depth
    struct BeginVelocity {
        std::uint64_t key;
        b2Vec2 relativeVelocityAB;
    };
    std::vector<BeginVelocity> beginVelocities;

    // --- bodies and colliders ---
    void AddBody(BodyRec& rec);
    void RemoveBody(BodyRec& rec);
    void CreateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    BodyRec* FindOwner(const Collider2D& c) const;
    void Bind(Collider2D& c);
    void Unbind(Collider2D& c);
    void BuildFixtures(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    void RehomeColliders(GameObject& root);
    void ApplyMass(BodyRec& rec);
    void Refilter(Collider2D& c);

    // --- joints ---
    void RefreshJoints();
    void CreateJoint(DistanceJoint2D& j);
    void DestroyJoint(DistanceJoint2D& j);

    // --- stepping ---
    void PushTransforms();
    void StepWorld(float dt);
    void WriteBack();
    void CollectPairs();
    void Touch(Collider2D& a, Collider2D& b, bool manual, b2Contact* contact);
    void FindKinematicOverlaps();
    static void SortByPair(std::vector<ContactEvent>& list);
    void Dispatch(std::vector<ContactEvent>& list);
    void DispatchOne(const ContactEvent& e);
    void EndPairsOf(Collider2D& c);
    const Collision2D& MakeCollision(const ContactEvent& e, bool forA);
    void ContactPoints(const ContactEvent& e, std::vector<ContactPoint2D>& out);

    // --- queries ---
    bool LayerInMask(const Collider2D& c, std::uint32_t mask) const;
    std::vector<std::pair<Collider2D*, std::uint32_t>> CollidersAt(const b2Vec2& p, std::uint32_t mask);

    // --- Box2D callbacks (record only; never touch the world) ---
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};

inline b2Vec2 ToB2(const Vec2& v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline ColliderRec* RecOf(b2Fixture* f) {
    return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
}
inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}
// Angle about z (radians) of a rotation: the direction of its rotated x axis in the xy plane.
float AngleZ(const Quat& q);
// Sum of the versions of a transform and its ancestors: changes whenever its world pose may have.
std::uint64_t ChainVersion(const Transform& t);

}  // namespace engine::physics_detail
