#include "engine/ui/UiShape.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UiShape, "UiShape");

namespace {
constexpr int kMaxTexture = 2048;
}

ShapeStyle UiShape::Style(const Rect& r) const {
    ShapeStyle s;
    s.kind = shape;
    s.size = {r.width, r.height};
    s.cornerRadius = std::clamp(cornerRadius, 0.f, std::min(r.width, r.height) * 0.5f);
    s.filled = true;
    s.fillColor = Color::White();  // the colour tints the baked picture, so fades never re-bake
    s.gradient = gradient;
    s.gradientColor = gradientColor;
    s.gradientAngle = gradientAngle;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.softness = softness;
    return s;
}

void UiShape::Draw(UiDrawArgs& args) {
    const UiNode& node = args.node;
    const Color col = DrawColor(node);
    const Rect& r = node.rect;
    if (col.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const Affine2 m =
        node.toScreen * Affine2::Translate(r.x + r.width * 0.5f + offset.x, r.y + r.height * 0.5f + offset.y);
    Vec2 scale(m.ScaleX(), m.ScaleY());
    if (scale.x <= 1e-4f || scale.y <= 1e-4f) return;
    const float margin = 2 * softness;
    scale.x = std::min(scale.x, (kMaxTexture - 8) / std::max(r.width + margin, 1e-4f));
    scale.y = std::min(scale.y, (kMaxTexture - 8) / std::max(r.height + margin, 1e-4f));
    ShapeStyle style = Style(r);
    // Gradient colours are baked; a white fill with a gradient to gradientColor would lose the
    // fill colour, so the gradient's start is baked in the fill colour and the tint is its alpha.
    Color tint = col;
    if (gradient) {
        style.fillColor = Color(color.r, color.g, color.b, 1);
        tint = Color(stateTint.r, stateTint.g, stateTint.b, col.a);
    }
    if (bakes_ == 0 || scale != bakedScale_ || !(style == baked_)) {
        image_ = BakeShape(style, scale, area_);
        baked_ = style;
        bakedScale_ = scale;
        gpu_.Reset();
        ++bakes_;
    }
    SDL_Texture* tex = gpu_.Get(args.ctx.device());
    if (!tex) tex = gpu_.Upload(args.ctx.device(), image_);
    args.ctx.DrawQuad(tex, m, area_, {0, 1, 1, 0}, tint,
                      m.AxisAligned() && scale == Vec2(m.ScaleX(), m.ScaleY()));
}

bool UiShape::HitsAt(const Vec2& p, const UiNode& node) const {
    const Rect& r = node.rect;
    const Vec2 local = p - Vec2(r.x + r.width * 0.5f + offset.x, r.y + r.height * 0.5f + offset.y);
    return Style(r).Distance(local) <= 0;
}

}  // namespace engine
