/*
 * Turns a text component into a textured quad in the world. Draw measures how many pixels one
 * local unit covers on screen, sizes the font, outline and box from that, and folds what shapes
 * the picture into one key. Only a changed key makes the world's UiSystem, with its fonts and text
 * renderer, produce a new picture. Otherwise the kept picture and its texture are drawn again,
 * scaled back to local units and placed by the pivot.
 */
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(WorldText, "WorldText");

namespace {
// Largest picture side a world text renders; a label scaled far beyond the screen is clipped.
constexpr int kMaxSide = 4096;
}  // namespace

std::string WorldText::DisplayText() const {
    return richText ? ParseRichText(text).plain : text;
}

void WorldText::Draw(RenderContext& ctx) {
    const Affine2 toPx = ctx.view() * Affine2::FromMatrix(transform().localToWorld());
    const float sx = toPx.ScaleX(), sy = toPx.ScaleY();
    // Both scales are divisors further down, so a collapsed object must stop here.
    if (sx <= 0 || sy <= 0 || fontSize <= 0) return;
    const Color tint = EffectiveColor();
    if (tint.a <= 0) return;

    RichText rich;
    if (richText)
        rich = ParseRichText(text);
    else
        rich.plain = text;
    if (rich.plain.empty()) return;

    TextStyle style;
    style.family = font;
    // Pixels, not world units: fontSize 0.5 at 100 pixels per unit renders at size 50.
    style.size = std::clamp(static_cast<int>(std::lround(fontSize * sy)), 1, kMaxSide);
    // Rendered opaque; the alpha goes in when the quad is drawn, so a fade reuses the same
    // picture.
    style.color = Color(color.r, color.g, color.b, 1);
    style.horizontal = alignment;
    style.vertical = verticalAlignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.outline = outline;
    style.outlineWidth = std::max(1, static_cast<int>(std::lround(outlineWidth * sy)));
    style.outlineColor = outlineColor;
    const int boxW = size.x > 0 ? std::min(static_cast<int>(std::lround(size.x * sx)), kMaxSide) : 0;
    const int boxH = size.y > 0 ? std::min(static_cast<int>(std::lround(size.y * sy)), kMaxSide) : 0;

    // Built from rounded pixel sizes, so a zoom too small to change any of them keeps the picture.
    std::string key = text;
    key +=
        '\x1f' + font + '\x1f' + std::to_string(style.size) + '\x1f' +
        std::to_string(PackColor(style.color)) + '\x1f' + std::to_string(static_cast<int>(alignment)) +
        std::to_string(static_cast<int>(verticalAlignment)) + (wrap ? "w" : "n") + (richText ? "r" : "p") +
        std::to_string(lineSpacing) + '\x1f' +
        (outline ? std::to_string(style.outlineWidth) + ":" + std::to_string(PackColor(outlineColor)) : "-") +
        '\x1f' + std::to_string(boxW) + 'x' + std::to_string(boxH);
    if (key != key_) {
        // Stored before the font check, so a missing font is not looked up again each frame; the
        // emptied image ends those later calls.
        key_ = key;
        gpu_.Reset();
        image_ = Image();
        UiSystem& ui = world().GetOrAddSystem<UiSystem>();
        FontLibrary& fonts = ui.fonts();
        if (!fonts.Get(font, style.size)) {
            if (!fontMissing_)
                Log::Error("WorldText on '" + gameObject().Path() + "': no font can be opened for family '" +
                           (font.empty() ? fonts.defaultFamily() : font) + "'; the text is not drawn");
            fontMissing_ = true;
            return;
        }
        image_ = ui.text().Render(rich.plain, style, boxW, boxH, rich.runs);
        if (image_.width > kMaxSide || image_.height > kMaxSide) image_ = Image();
        ++renders_;
    }
    if (image_.empty()) return;
    SDL_Texture* tex = gpu_.Get(ctx.device());
    if (!tex) tex = gpu_.Upload(ctx.device(), image_);
    if (!tex) return;
    // The picture in local units, placed by the pivot; y runs up in the world.
    const float w = static_cast<float>(image_.width) / sx;
    // 100 pixels at 50 per unit make 2 units, which pivot 0.5 spreads from -1 to 1.
    const float h = static_cast<float>(image_.height) / sy;
    const Rect local{-pivot.x * w, -pivot.y * h, w, h};
    ctx.DrawQuad(tex, toPx, local, {0, 1, 1, 0}, Color(1, 1, 1, tint.a), toPx.AxisAligned());
}

}  // namespace engine
