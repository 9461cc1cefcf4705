/*
 * Supplies the colour, texture filter and hit-test arithmetic that widgets share. ScreenToLayout
 * inverts a node's toScreen transform to bring a screen point into layout space, where
 * RectContains can test it.
 */
#include "engine/ui/Graphic.h"

#include <SDL.h>

#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {

Color Graphic::DrawColor(const UiNode& node) const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a * node.alpha};
}

ScopedLinearFilter::ScopedLinearFilter(SDL_Texture* texture) : texture_(texture) {
    if (!texture_) return;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture_, &mode);
    previous_ = static_cast<int>(mode);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

ScopedLinearFilter::~ScopedLinearFilter() {
    if (texture_) SDL_SetTextureScaleMode(texture_, static_cast<SDL_ScaleMode>(previous_));
}

Affine2 InverseAffine(const Affine2& m) {
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};  // a collapsed widget hits nothing
    const float a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    // The inverse translation is the old one run through the inverted matrix and negated.
    return {a, b, c, d, -(a * m.tx + c * m.ty), -(b * m.tx + d * m.ty)};
}

Vec2 ScreenToLayout(const UiNode& node, const Vec2& screen) {
    const Affine2 inv = InverseAffine(node.toScreen);
    // NaN fails every comparison in RectContains, so the point is rejected; an all-zero inverse
    // would map every point to (0, 0).
    if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return {NAN, NAN};
    return inv(screen);
}

bool RectContains(const Rect& r, const Vec2& p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace engine
