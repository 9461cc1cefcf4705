#pragma once

#include <deque>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon behind a moving object: a point is kept each time the object has moved
// minVertexDistance, and each point fades from the start to the end width and colour over `time`
// seconds of scaled time, after which it is dropped. Points are taken after the after-frame
// hooks, so animated and camera-following objects leave the trail where they are drawn.
class TrailRenderer : public Renderer {
  public:
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.05f;
    bool emitting = true;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("time", time);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
        v("minVertexDistance", minVertexDistance);
        v("emitting", emitting);
    }

    // Forgets every point (after a teleport or when a pooled object comes back).
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void OnLateUpdate() override;
    void Draw(RenderContext& ctx) override;

  protected:
    void OnEnable() override;

  private:
    struct Point {
        Vec2 position;
        double time;
    };
    void Expire(double now);
    std::deque<Point> points_;
};

}  // namespace engine
