/*
 * Names the glm types the engine uses and adds colors, rectangles, rotation helpers and easing.
 * Angles are in degrees on the outside and turned into radians for glm here.
 */
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

inline Quat QuatFromEulerDegrees(const Vec3& degrees) {
    return Quat(glm::radians(degrees));
}
// The y angle comes from an arc sine and stays within -90..90, so 120 degrees about y returns as y
// = 60 with x and z at 180: the same rotation, other numbers.
inline Vec3 EulerDegrees(const Quat& q) {
    return glm::degrees(glm::eulerAngles(q));
}
inline Quat QuatFromAngleZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}

// Quadratic ease-out from `from` to `to`: fast start, gentle arrival; t runs from 0 to 1.
inline float EaseOut(float from, float to, float t) {
    // From 0 to 10, t = 0.5 gives 10 * 0.5 * 1.5 = 7.5. t is not clamped; past 1 the value turns
    // back.
    return from + (to - from) * t * (2 - t);
}
inline Vec3 EaseOut(const Vec3& from, const Vec3& to, float t) {
    return {EaseOut(from.x, to.x, t), EaseOut(from.y, to.y, t), EaseOut(from.z, to.z, t)};
}

}  // namespace engine
