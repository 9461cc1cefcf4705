#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open polyline of at least two points, shifted by `offset`: ground lines and ramps. It has
// no inside, so queries starting on it and overlap-point never report it.
class EdgeCollider2D final : public Collider2D {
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
    std::vector<Vec2> points_{{-0.5f, 0.f}, {0.5f, 0.f}};
};

}  // namespace engine
