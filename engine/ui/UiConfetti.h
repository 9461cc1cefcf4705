#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Confetti over the interface: Play() throws `count` paper pieces from the top edge of the
// widget's rectangle (usually the whole screen on a canvas sorted above the views); they tumble
// down, sway and fade out over `lifetime` seconds. It draws one triangle list per frame and never
// takes pointer input. Playing again while pieces fall adds a new burst.
class UiConfetti : public Graphic {
  public:
    int count = 140;
    float lifetime = 3.2f;
    std::vector<Color> colors{Color(1.f, 0.83f, 0.23f, 1), Color(1.f, 0.42f, 0.42f, 1),
                              Color(0.3f, 0.67f, 0.97f, 1), Color(0.55f, 0.91f, 0.6f, 1),
                              Color(0.8f, 0.55f, 1.f, 1)};

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("count", count);
        v("lifetime", lifetime);
        v("colors", colors);
    }

    void Play();
    bool IsPlaying() const { return !pieces_.empty(); }
    std::size_t PieceCount() const { return pieces_.size(); }

    void Draw(UiDrawArgs& args) override;
    bool HitsAt(const Vec2&, const UiNode&) const override { return false; }

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    struct Piece {
        Vec2 position;  // fractions of the rectangle, (0, 0) bottom-left
        Vec2 velocity;  // fractions per second
        float angle, spin, sway, phase, size, age;
        std::uint8_t color;
    };
    static constexpr std::size_t MAX_PIECES = 2000;
    std::vector<Piece> pieces_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
