#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Physics2D;
class Rigidbody2D;
namespace physics_detail {
struct ColliderRec;
struct ShapeBuilder;
struct Impl;
}  // namespace physics_detail

// Base of the 2D collider shapes. A collider belongs to the nearest enabled Rigidbody2D on its
// object or an ancestor; without one it is static and placed at its own transform. Its shape is
// given in the object's local space (offset included) and follows the object's world scale.
//
// The layer of the collider is its own object's layer; the project's collision matrix decides
// which layer pairs make contacts (trigger ones included). Disabling or destroying a collider ends
// its contacts at once: the exit callbacks run inside that call.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(const Vec2& offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // kg/m², used when the body's mass comes from its colliders.
    float density() const { return density_; }
    void SetDensity(float density);

    // The body this collider belongs to, or nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // True when the collider currently takes part in the simulation (enabled, active, with a
    // valid shape, on a simulated body).
    bool IsInSimulation() const;
    // The world point lies inside the shape (false when not in the simulation).
    bool OverlapPoint(const Vec2& worldPoint) const;

    template <class V>
    void Reflect(V& v) {
        v("isTrigger", isTrigger_);
        v("offset", offset_);
        v("friction", friction_);
        v("bounciness", bounciness_);
        v("density", density_);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Fills the builder with the shape in the object's local space; false (error logged) when
    // the collider's values make no valid shape.
    virtual bool BuildShape(physics_detail::ShapeBuilder& builder) const = 0;

  protected:
    Collider2D();
    // Subclasses call this when a value that shapes the collider changes.
    void ShapeChanged();

  private:
    friend class Physics2D;
    friend struct physics_detail::Impl;

    // The physics world's record of this component (null while it is not simulated).
    physics_detail::ColliderRec* rec() const { return rec_.get(); }

    bool isTrigger_ = false;
    Vec2 offset_{0, 0};
    float friction_ = 0.4f;
    float bounciness_ = 0.f;
    float density_ = 1.f;
    std::unique_ptr<physics_detail::ColliderRec> rec_;
};

}  // namespace engine
