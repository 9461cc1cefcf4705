#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A polyline through `positions` (world units, or local to the object when useWorldSpace is
// false), its width and colour running from start to end. Soft edges; round caps optional.
class LineRenderer : public Renderer {
  public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    bool roundCaps = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("positions", positions);
        v("useWorldSpace", useWorldSpace);
        v("loop", loop);
        v("roundCaps", roundCaps);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(n, 0))); }
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> p) { positions = std::move(p); }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }

    void Draw(RenderContext& ctx) override;
};

// Draws a world-space polyline with per-point widths (units) and colours; shared with trails.
void DrawPolyline(RenderContext& ctx, const std::vector<Vec2>& worldPoints, const std::vector<float>& widths,
                  const std::vector<Color>& colors, bool loop, bool roundCaps);

}  // namespace engine
