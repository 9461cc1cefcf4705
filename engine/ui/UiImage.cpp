/*
 * Draws a sprite, or a flat colour when there is none, as one quad, a nine-piece grid or a partial
 * fill. Draw settles the tint, texture and rectangle first, then picks one of these forms; cases
 * that need no special geometry fall through to the single quad at its end. The fill shapes come
 * from static functions that depend on their arguments alone, and Draw turns their points into
 * texture coordinates. Rectangles have y up while texture v runs down, so v is flipped throughout.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Assets.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UiImage, "UiImage");

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Texture coordinates (v down) of a point of the rectangle.
Vec2 UvOf(const Rect& r, const Vec2& p) {
    // The bottom edge gives v = 1 and the top edge v = 0. The divisions need a rectangle with
    // area, which Draw checks before it gets here.
    return {(p.x - r.x) / r.width, 1.f - (p.y - r.y) / r.height};
}

// Largest rectangle of the given width/height ratio that fits inside r, centred. For a 200x100
// rectangle and aspect 1, the width becomes 100 and x moves in by 50.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}
}  // namespace

bool UiImage::LoadSprite(const std::string& path) {
    std::string error;
    TextureRef t = world().GetOrAddSystem<RenderSystem>().textures().Load(world().assets(), path, &error);
    // The sprite member is assigned only after a successful load, so a failure leaves the old
    // picture showing.
    if (!t) {
        Log::Error("UiImage on '" + gameObject().Path() + "': " + error);
        return false;
    }
    sprite = std::move(t);
    return true;
}

void UiImage::SetNativeSize() {
    if (!sprite) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) {
        Log::Warning("UiImage.SetNativeSize on '" + gameObject().Path() +
                     "': the object has no RectTransform");
        return;
    }
    rt->SetSize({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
}

// Cuts the rectangle along one axis. With width 200, amount 0.25 and origin 1, the result is 50
// wide and starts 150 in, so it stays against the right edge. An origin other than 1 keeps the
// left or bottom edge.
Rect UiImage::LinearFill(const Rect& r, FillMethod method, int origin, float amount) {
    amount = std::clamp(amount, 0.f, 1.f);
    Rect f = r;
    if (method == FillMethod::Horizontal) {
        f.width = r.width * amount;
        if (origin == 1) f.x = r.x + r.width - f.width;
    } else {
        f.height = r.height * amount;
        if (origin == 1) f.y = r.y + r.height - f.height;
    }
    return f;
}

std::vector<Vec2> UiImage::RadialFan(const Rect& r, float amount, int origin, bool clockwise) {
    amount = std::clamp(amount, 0.f, 1.f);
    const Vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    std::vector<Vec2> fan{c};
    // With nothing to show, the fan is the centre alone, which makes no triangles.
    if (amount <= 0 || hw <= 0 || hh <= 0) return fan;
    // Start angles run counter-clockwise from the right with y up: bottom, right, top, left.
    static constexpr float kStart[4] = {-0.25f * kTau, 0.f, 0.25f * kTau, 0.5f * kTau};
    const float a0 = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.f : 1.f;
    const float sweep = amount * kTau;
    auto edgePoint = [&](float angle) {
        const Vec2 d(std::cos(angle), std::sin(angle));
        // Distance along the ray to the vertical and the horizontal sides; the nearer one is where
        // it leaves the rectangle. A ray parallel to a pair of sides gets a huge distance, so the
        // other pair decides.
        const float sx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        const float sy = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        return c + d * std::min(sx, sy);
    };
    // The boundary is straight between corners, so the sweep's start, the corners it passes and
    // its end describe the filled region exactly.
    std::vector<float> steps{0.f};
    for (float corner :
         {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)}) {
        // How far the sweep travels before it reaches this corner, brought into one positive turn
        // because fmod keeps the sign. On a square, a clockwise quarter from the top starts at 90
        // degrees: the corner at 45 gives 45 and is kept, the one at 135 gives -45, so 315, and is
        // dropped.
        float t = std::fmod(dir * (corner - a0), kTau);
        if (t < 0) t += kTau;
        // The margin keeps a corner that coincides with the start or end from adding a duplicate
        // point.
        if (t > 1e-5f && t < sweep - 1e-5f) steps.push_back(t);
    }
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);
    for (float t : steps)
        fan.push_back(edgePoint(a0 + dir * t));
    return fan;
}

void UiImage::Draw(UiDrawArgs& args) {
    const UiNode& node = args.node;
    const Color col = DrawColor(node);
    if (col.a <= 0) return;
    RenderContext& ctx = args.ctx;
    SDL_Texture* tex = sprite ? sprite->Get(ctx.device()) : nullptr;
    ScopedLinearFilter filter(tex);
    Rect r = node.rect;
    if (r.width <= 0 || r.height <= 0) return;
    // Replaces r itself, so a fill below covers a share of the fitted picture and not of the whole
    // rectangle. Sliced images are left out, as they are meant to stretch.
    if (preserveAspect && sprite && imageType != ImageType::Sliced && sprite->height() > 0)
        r = FitAspect(r, static_cast<float>(sprite->width()) / sprite->height());
    const Affine2& m = node.toScreen;

    if (imageType == ImageType::Sliced && sprite && border != Vec4(0)) {
        const float tw = static_cast<float>(sprite->width()), th = static_cast<float>(sprite->height());
        float l = border.x, b = border.y, rt = border.z, t = border.w;
        // Borders larger than the rectangle shrink together, so the corners still meet.
        if (l + rt > r.width) {
            // In a rectangle 30 wide, borders of 20 and 20 give k = 0.75 and become 15 each,
            // leaving no middle column.
            const float k = r.width / (l + rt);
            l *= k;
            rt *= k;
        }
        if (b + t > r.height) {
            const float k = r.height / (b + t);
            b *= k;
            t *= k;
        }
        const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
        const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
        // Uses the unshrunk border, so a squeezed corner still shows its whole part of the sprite.
        // A 16 pixel border on a 64 pixel sprite ends at u = 0.25.
        const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
        const float vs[4] = {1, 1 - border.y / th, border.w / th, 0};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                // A zero border or fully shrunken middle leaves cells without area.
                if (cell.width <= 0 || cell.height <= 0) continue;
                ctx.DrawQuad(tex, m, cell, {us[i], vs[j], us[i + 1], vs[j + 1]}, col);
            }
        return;
    }

    if (imageType == ImageType::Filled && fillAmount < 1) {
        if (fillAmount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            const auto fan = RadialFan(r, fillAmount, fillOrigin, fillClockwise);
            std::vector<DrawVertex> v;
            std::vector<int> idx;
            for (const Vec2& p : fan)
                v.push_back({m(p), col, UvOf(r, p)});
            // Each triangle joins the centre, vertex 0, to two neighbouring edge points.
            for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i)
                idx.insert(idx.end(), {0, i, i + 1});
            ctx.DrawTriangles(tex, v, idx);
            return;
        }
        const Rect f = LinearFill(r, fillMethod, fillOrigin, fillAmount);
        // Coordinates are taken within the full rectangle, so the fill uncovers the sprite instead
        // of squeezing it: a quarter from the left shows u from 0 to 0.25.
        const Vec2 lo = UvOf(r, {f.x, f.y}), hi = UvOf(r, {f.x + f.width, f.y + f.height});
        ctx.DrawQuad(tex, m, f, {lo.x, lo.y, hi.x, hi.y}, col);
        return;
    }
    ctx.DrawQuad(tex, m, r, {0, 1, 1, 0}, col);
}

}  // namespace engine
