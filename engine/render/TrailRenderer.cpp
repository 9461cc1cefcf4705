/*
 * Keeps a queue of timestamped positions behind a moving object and draws them as one tapering,
 * fading polyline. The late update appends at the back, and both it and the draw first drop
 * outdated points from the front. Drawing works on copies, so the live head it adds never enters
 * the queue.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer, "TrailRenderer");

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A pooled object reappears somewhere else: no streak from where it was.
    points_.clear();
}

void TrailRenderer::Expire(double now) {
    // New points go in at the back, so the oldest is in front and the loop can stop at the first
    // one still young enough.
    while (!points_.empty() && now - points_.front().time >= time)
        points_.pop_front();
}

void TrailRenderer::OnLateUpdate() {
    const double now = world().clock().time;
    Expire(now);
    // Expiry has already run, so a trail that stopped emitting still fades out.
    if (!emitting) return;
    const Vec2 p(transform().position());
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::Draw(RenderContext& ctx) {
    const double now = world().clock().time;
    Expire(now);
    std::vector<Vec2> pts;
    std::vector<double> times;
    for (const auto& p : points_) {
        pts.push_back(p.position);
        times.push_back(p.time);
    }
    // The head follows the object between kept points.
    const Vec2 head(transform().position());
    if (emitting && (pts.empty() || glm::distance(pts.back(), head) > 1e-4f)) {
        pts.push_back(head);
        times.push_back(now);
    }
    if (pts.size() < 2 || time <= 0) return;
    const Color tint = EffectiveColor();
    std::vector<float> widths(pts.size());
    std::vector<Color> colors(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Age as a fraction of the lifetime: with time 0.5, a point 0.125 s old gives f = 0.25,
        // and a width going from 0.2 to 0 is 0.15 there.
        const float f = std::clamp(static_cast<float>((now - times[i]) / time), 0.f, 1.f);
        widths[i] = startWidth + (endWidth - startWidth) * f;
        const Color c(
            startColor.r + (endColor.r - startColor.r) * f, startColor.g + (endColor.g - startColor.g) * f,
            startColor.b + (endColor.b - startColor.b) * f, startColor.a + (endColor.a - startColor.a) * f);
        colors[i] = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    }
    DrawPolyline(ctx, pts, widths, colors, false, false);
}

}  // namespace engine
