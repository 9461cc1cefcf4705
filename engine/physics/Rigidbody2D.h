#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Physics2D;
namespace physics_detail {
struct BodyRec;
struct Impl;
}  // namespace physics_detail

// A 2D rigid body on its object. Colliders on this object and on descendants without a body of
// their own belong to it. The body exists while the component is enabled and its object active;
// values set before that (velocity included) are applied when it is created.
//
// Pose: the body's position is its transform's world x, y; its angle the rotation about z.
// Dynamic and kinematic bodies write their pose back to the transform after every step (keeping
// z and any tilt about x and y); setting the transform is a teleport for every body type.
class Rigidbody2D final : public Component {
  public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    // Simulated off: the body stays where it is, makes no contacts (touching ones end after the
    // next step), its joints stop acting and queries do not see its colliders.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // Contacts with kinematic and static colliders, reported with points and normals but never
    // resolved. Only meaningful on kinematic bodies.
    bool useFullKinematicContacts() const { return useFullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool on);

    // Mass in kg. With useAutoMass the mass comes from the colliders' area times their density.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    float angularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);

    // World-space velocity (m/s) and angular velocity (degrees/s).
    Vec2 velocity() const;
    void SetVelocity(const Vec2& v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Pose as the simulation sees it (metres, degrees).
    Vec2 position() const;
    float rotation() const;
    Vec2 worldCenterOfMass() const;

    // Applied during the next step only.
    void AddForce(const Vec2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(const Vec2& force, const Vec2& worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Kinematic moves: the body reaches the target during the next step by velocity, sweeping
    // through the world (so contacts on the way are seen). Only the last request before a step
    // counts. On a dynamic body the same velocity is used, and contacts may stop it short.
    void MovePosition(const Vec2& target);
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();
    bool IsSleeping() const { return !IsAwake(); }

    template <class V>
    void Reflect(V& v) {
        v("bodyType", bodyType_);
        v("simulated", simulated_);
        v("useFullKinematicContacts", useFullKinematicContacts_);
        v("useAutoMass", useAutoMass_);
        v("mass", mass_);
        v("gravityScale", gravityScale_);
        v("linearDamping", linearDamping_);
        v("angularDamping", angularDamping_);
        v("fixedRotation", fixedRotation_);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2D;
    friend struct physics_detail::Impl;

    // The physics world's record of this component (null while it is not simulated).
    physics_detail::BodyRec* rec() const { return rec_.get(); }

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool useFullKinematicContacts_ = false;
    bool useAutoMass_ = false;
    float mass_ = 1.f;
    float gravityScale_ = 1.f;
    float linearDamping_ = 0.f;
    float angularDamping_ = 0.05f;
    bool fixedRotation_ = false;
    Vec2 pendingVelocity_{0, 0};
    float pendingAngularVelocity_ = 0;
    std::unique_ptr<physics_detail::BodyRec> rec_;
};

}  // namespace engine
