/*
 * Draws a line through a list of points, with width and colour running from a start value to an
 * end value. Draw places the points in the world and works out a width and a colour for each, then
 * DrawPolyline converts points and widths to pixels and hands them to the render context. Fewer
 * than two points draw nothing.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer, "LineRenderer");

namespace {
Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void LineRenderer::SetPosition(int index, const Vec3& p) {
    // A bad index is logged and ignored; the list does not grow to fit it.
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range on '" +
                   gameObject().Path() + "'");
        return;
    }
    positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " out of range");
        return Vec3(0);
    }
    return positions[static_cast<std::size_t>(index)];
}

void DrawPolyline(RenderContext& ctx, const std::vector<Vec2>& world, const std::vector<float>& widths,
                  const std::vector<Color>& colors, bool loop, bool roundCaps) {
    if (world.size() < 2) return;
    std::vector<Vec2> px(world.size());
    std::vector<float> wpx(world.size());
    for (std::size_t i = 0; i < world.size(); ++i) {
        // `widths` and `colors` run parallel to `world` and need an entry for each point.
        px[i] = ctx.view()(world[i]);
        wpx[i] = widths[i] * ctx.pixelsPerUnit();
    }
    ctx.DrawStrip(px, wpx, colors, loop);
    // A closed loop has no ends to round. Each cap takes half the line's width there as its
    // radius.
    if (roundCaps && !loop) {
        ctx.DrawSoftCircle(px.front(), wpx.front() * 0.5f, colors.front());
        ctx.DrawSoftCircle(px.back(), wpx.back() * 0.5f, colors.back());
    }
}

void LineRenderer::Draw(RenderContext& ctx) {
    const std::size_t n = positions.size();
    if (n < 2) return;
    const Color tint = EffectiveColor();
    std::vector<Vec2> pts(n);
    std::vector<float> widths(n);
    std::vector<Color> colors(n);
    const Transform& t = transform();
    // Local points are scaled by the transform, so the width follows its larger x or y scale; the
    // absolute value keeps mirrored objects from getting negative widths.
    const float widthScale =
        useWorldSpace ? 1.f : std::max(std::fabs(t.lossyScale().x), std::fabs(t.lossyScale().y));
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = useWorldSpace ? positions[i] : t.TransformPoint(positions[i]);
        pts[i] = Vec2(p);
        // Progress goes by index, not by distance: of three points the middle one gets 0.5,
        // however unevenly they are spaced.
        const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
        widths[i] = (startWidth + (endWidth - startWidth) * f) * widthScale;
        colors[i] = Mul(Lerp(startColor, endColor, f), tint);
    }
    DrawPolyline(ctx, pts, widths, colors, loop, roundCaps);
}

}  // namespace engine
