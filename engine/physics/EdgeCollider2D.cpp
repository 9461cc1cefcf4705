/*
 * Stores an open line of local points and describes it to the shape builder, shifted by the
 * offset; replacing the points calls ShapeChanged, and fewer than two points make BuildShape log
 * an error and fail.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EdgeCollider2D, "EdgeCollider2D");

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

bool EdgeCollider2D::BuildShape(physics_detail::ShapeBuilder& b) const {
    if (points_.size() < 2) {
        Log::Error("EdgeCollider2D on '" + gameObject().Path() + "': an edge needs at least two points");
        return false;
    }
    b.kind = physics_detail::ShapeBuilder::Kind::Edges;
    // Clearing keeps points already in the builder out of this line.
    b.points.clear();
    for (const Vec2& p : points_)
        b.points.push_back(p + offset());
    return true;
}

}  // namespace engine
