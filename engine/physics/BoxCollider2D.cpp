/*
 * Describes a box to the physics world as a four-corner polygon and requests a rebuild when its
 * size changes.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D, "BoxCollider2D");

void BoxCollider2D::SetSize(const Vec2& size) {
    size_ = size;
    ShapeChanged();
}

bool BoxCollider2D::BuildShape(physics_detail::ShapeBuilder& b) const {
    // The negated test also refuses NaN.
    if (!(size_.x > 0 && size_.y > 0)) {
        Log::Error("BoxCollider2D on '" + gameObject().Path() + "': the size must be positive");
        return false;
    }
    const Vec2 h = 0.5f * size_;
    const Vec2 o = offset();
    b.kind = physics_detail::ShapeBuilder::Kind::Polygon;
    // Counter-clockwise: size (2, 1) at offset (1, 0) gives (0, -0.5), (2, -0.5), (2, 0.5), (0,
    // 0.5).
    b.points = {o + Vec2(-h.x, -h.y), o + Vec2(h.x, -h.y), o + Vec2(h.x, h.y), o + Vec2(-h.x, h.y)};
    return true;
}

}  // namespace engine
