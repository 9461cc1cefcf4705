#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box (in the object's space) of `size`, centred on `offset`.
class BoxCollider2D final : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void SetSize(const Vec2& size);

    template <class V>
    void Reflect(V& v) {
        Collider2D::Reflect(v);
        v("size", size_);
    }
    bool BuildShape(physics_detail::ShapeBuilder& builder) const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace engine
