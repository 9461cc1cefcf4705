#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` centred on `offset`; the radius follows the larger of the x and y scales.
class CircleCollider2D final : public Collider2D {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    template <class V>
    void Reflect(V& v) {
        Collider2D::Reflect(v);
        v("radius", radius_);
    }
    bool BuildShape(physics_detail::ShapeBuilder& builder) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
