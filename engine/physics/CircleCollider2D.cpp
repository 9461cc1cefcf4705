/*
 * Describes a circle to the physics world by centre and radius, and requests a rebuild when the
 * radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleCollider2D, "CircleCollider2D");

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

bool CircleCollider2D::BuildShape(physics_detail::ShapeBuilder& b) const {
    // Negated so that NaN is refused as well as zero and negative values.
    if (!(radius_ > 0)) {
        Log::Error("CircleCollider2D on '" + gameObject().Path() + "': the radius must be positive");
        return false;
    }
    b.kind = physics_detail::ShapeBuilder::Kind::Circle;
    b.center = offset();
    b.radius = radius_;
    return true;
}

}  // namespace engine
