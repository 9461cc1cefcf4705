#pragma once

namespace engine {

class RenderContext;

// A world system that paints over the finished camera pictures (the UI canvases). The render
// system asks every system implementing it, in the order the systems were added, after the last
// camera has drawn to the screen. The context maps pixels to pixels (identity view) and spans
// the whole screen.
class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    virtual void DrawOverlay(RenderContext& ctx) = 0;
};

}  // namespace engine
