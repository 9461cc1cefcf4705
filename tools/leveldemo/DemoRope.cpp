/*
 * Tests swipe segments against a straight rope and keeps the first crossing. CheckCut takes the
 * rope's two ends from the object's current transform on each call, Intersect finds the point in
 * world space, and ShowLine redraws the line in local space: at full length from OnCreate, then
 * shortened to the cut.
 */
#include "tools/leveldemo/DemoRope.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(DemoRope, "DemoRope");

namespace {

float Cross(const engine::Vec2& a, const engine::Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Where the segments p0-p1 and q0-q1 cross, if they do (touching ends count; parallel ones never).
bool Intersect(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& q0, const engine::Vec2& q1,
               engine::Vec2& at) {
    const engine::Vec2 r = p1 - p0, s = q1 - q0;
    const float d = Cross(r, s);
    if (std::abs(d) < 1e-9f) return false;
    // Solves p0 + r * t = q0 + s * u by crossing both sides with s, then with r. For (0,0)-(2,0)
    // against (1,1)-(1,-1), d is -4, t and u are both 0.5, and the point is (1,0).
    const float t = Cross(q0 - p0, s) / d;
    const float u = Cross(q0 - p0, r) / d;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    at = p0 + r * t;
    return true;
}

}  // namespace

void DemoRope::OnCreate() {
    RopeItem::OnCreate();
    line_ = GetComponent<engine::LineRenderer>();
    ShowLine(end);
}

void DemoRope::BeginGame() {
    RopeItem::BeginGame();
    if (game) game->AddRopeItem(this);
}

void DemoRope::CheckCut(const engine::Vec3& from, const engine::Vec3& to) {
    if (cut_) return;
    const engine::Vec2 top(transform().position());
    const engine::Vec2 bottom(transform().TransformPoint(engine::Vec3(end, 0)));
    engine::Vec2 at;
    if (!Intersect(engine::Vec2(from), engine::Vec2(to), top, bottom, at)) return;
    cut_ = true;
    cutPoint_ = at;
    // The cut is found in world space but the line is drawn in local space, so the point is
    // converted back first.
    ShowLine(engine::Vec2(transform().InverseTransformPoint(engine::Vec3(at, 0))));
}

void DemoRope::ShowLine(const engine::Vec2& localEnd) {
    engine::LineRenderer* line = line_.Get();
    if (!line) return;
    line->useWorldSpace = false;
    line->SetPositions({engine::Vec3(0, 0, 0), engine::Vec3(localEnd, 0)});
}

}  // namespace BoltfallGame
