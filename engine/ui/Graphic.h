#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tintable.h"
#include "engine/render/Affine2.h"

struct SDL_Texture;

namespace engine {

class RenderContext;
class UiSystem;
struct UiNode;

// What a widget gets to draw itself: the device context (pixels), its node in the canvas walk,
// and the UI service (fonts, text).
struct UiDrawArgs {
    RenderContext& ctx;
    const UiNode& node;
    UiSystem& ui;
};

// Base of every drawn widget. Its colour is `color` times the state tint a button sets on its
// target graphic, with the alpha of the canvas groups above multiplied in. A raycast target
// takes pointer input where it is drawn (inside its rectangle and every clip above it).
class Graphic : public Component, public Tintable {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    template <class V>
    void Reflect(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    Color GetTint() const override { return color; }
    void SetTint(const Color& c) override { color = c; }

    // Set by a Button for its pressed and disabled looks; multiplies `color`.
    Color stateTint = Color::White();

    // The colour to draw with under this node.
    Color DrawColor(const UiNode& node) const;
    virtual void Draw(UiDrawArgs& args) = 0;
    // Whether a screen point hits this graphic (the rectangle test is done already).
    virtual bool HitsAt(const Vec2& layoutPoint, const UiNode& node) const { return true; }
};

// Linear filtering for one scaled draw of a texture that the world may draw unfiltered; the
// texture's previous mode comes back at the end of the scope.
class ScopedLinearFilter {
  public:
    explicit ScopedLinearFilter(SDL_Texture* texture);
    ~ScopedLinearFilter();
    ScopedLinearFilter(const ScopedLinearFilter&) = delete;
    ScopedLinearFilter& operator=(const ScopedLinearFilter&) = delete;

  private:
    SDL_Texture* texture_;
    int previous_ = 0;
};

// Helpers for the layout space of a node.
Affine2 InverseAffine(const Affine2& m);
Vec2 ScreenToLayout(const UiNode& node, const Vec2& screen);
bool RectContains(const Rect& r, const Vec2& p);

}  // namespace engine
