#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A convex polygon of 3 to 8 points (the convex hull is used), shifted by `offset`. Slopes and
// wedges in levels; concave outlines are built from several colliders.
class PolygonCollider2D final : public Collider2D {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    template <class V>
    void Reflect(V& v) {
        Collider2D::Reflect(v);
        v("points", points_);
    }
    bool BuildShape(physics_detail::ShapeBuilder& builder) const override;

  private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.f, 0.5f}};
};

}  // namespace engine
