/*
 * Stores a polygon's local points and describes them to the shape builder, shifted by the offset;
 * replacing the points calls ShapeChanged, and fewer than three points make BuildShape log an
 * error and fail.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PolygonCollider2D, "PolygonCollider2D");

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

bool PolygonCollider2D::BuildShape(physics_detail::ShapeBuilder& b) const {
    if (points_.size() < 3) {
        Log::Error("PolygonCollider2D on '" + gameObject().Path() +
                   "': a polygon needs at least three points");
        return false;
    }
    b.kind = physics_detail::ShapeBuilder::Kind::Polygon;
    // Clearing keeps points already in the builder from becoming corners of this polygon.
    b.points.clear();
    for (const Vec2& p : points_)
        b.points.push_back(p + offset());
    return true;
}

}  // namespace engine
