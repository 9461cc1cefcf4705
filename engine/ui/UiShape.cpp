#include "engine/ui/UiShape.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UiShape, "UiShape");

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
    if (IsPlainFill()) {
        // A flat rectangle (a dim behind a pop-up, a backdrop) is a fill: no picture to bake, and
        // far cheaper to blend over a whole screen than a picture of it.
        const Rect box{r.x + offset.x, r.y + offset.y, r.width, r.height};
        args.ctx.DrawQuad(nullptr, node.toScreen, box, Vec4{0, 0, 1, 1}, col);
        return;
    }
    const Affine2 m =
        node.toScreen * Affine2::Translate(r.x + r.width * 0.5f + offset.x, r.y + r.height * 0.5f + offset.y);
    const Vec2 scale(m.ScaleX(), m.ScaleY());
    if (scale.x <= 1e-4f || scale.y <= 1e-4f) return;
    ShapeStyle style = Style(r);
    // Gradient colours are baked; a white fill with a gradient to gradientColor would lose the
    // fill colour, so the gradient's start is baked in the fill colour and the tint is its alpha.
    Color tint = col;
    if (gradient) {
        style.fillColor = Color(color.r, color.g, color.b, 1);
        tint = Color(stateTint.r, stateTint.g, stateTint.b, col.a);
    }
    const ShapePicture::View pic = picture_.Get(style, scale);
    const Affine2 toPx = m * pic.toShape;
    const Vec4 uv{0, 1, 1, 0};
    if (!pic.exact) {
        args.ctx.DrawStretched(*pic.image, *pic.picture, toPx, pic.area, uv, tint);
        return;
    }
    args.ctx.DrawBaked(*pic.image, *pic.picture, toPx, pic.area, uv, tint);
}

bool UiShape::IsPlainFill() const {
    const bool square =
        shape == ShapeKind::Rectangle || (shape == ShapeKind::RoundedRectangle && cornerRadius <= 0);
    return square && !gradient && outlineWidth <= 0 && softness <= 0;
}

bool UiShape::HitsAt(const Vec2& p, const UiNode& node) const {
    const Rect& r = node.rect;
    const Vec2 local = p - Vec2(r.x + r.width * 0.5f + offset.x, r.y + r.height * 0.5f + offset.y);
    return Style(r).Distance(local) <= 0;
}

}  // namespace engine
