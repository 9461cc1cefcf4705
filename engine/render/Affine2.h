#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// A 2D affine map p -> (a*x + c*y + tx, b*x + d*y + ty): local units to world units to pixels.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 operator()(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 Vector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this after other: (this * other)(p) = this(other(p)).
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float ScaleX() const { return std::hypot(a, b); }
    float ScaleY() const { return std::hypot(c, d); }
    // True when the map keeps rectangles axis-aligned (no rotation or shear).
    bool AxisAligned() const { return std::fabs(b) < 1e-4f && std::fabs(c) < 1e-4f; }

    static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // The x/y part of a transform matrix (z ignored: the view is orthographic along z).
    static Affine2 FromMatrix(const Mat4& m) {
        return {m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]};
    }
};

}  // namespace engine
