#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextLabel, "TextLabel");

std::string TextLabel::StripMarkup(const std::string& s) {
    return ParseRichText(s).plain;
}

namespace {
// The scale a moving label's picture is rendered at. Within about -40 % to +40 % of the canvas
// scale (a pop-in, a pulse) it is the canvas scale itself, where such animations start from or
// end; further out, half-octave steps, so that a text zoomed far is never stretched more than
// about 1.4 times.
Vec2 MovingScale(Vec2 onScreen, float canvasScale) {
    if (canvasScale <= 0) return onScreen;
    auto step = [&](float s) {
        const float octaves = std::log2(std::max(s, 1e-6f) / canvasScale);
        if (octaves >= -0.75f && octaves <= 0.5f) return canvasScale;
        return canvasScale * std::exp2(std::round(octaves * 2) / 2);
    };
    return {step(onScreen.x), step(onScreen.y)};
}
}  // namespace

void TextLabel::TrackScale(Vec2 scale) {
    const bool first = lastScale_.x < 0;
    const bool changed =
        std::fabs(scale.x - lastScale_.x) > 1e-4f || std::fabs(scale.y - lastScale_.y) > 1e-4f;
    if (first || !changed) {
        if (drawsSinceChange_ < kSettleDraws) ++drawsSinceChange_;
        if (drawsSinceChange_ >= kSettleDraws) moving_ = false;
        if (first) lastScale_ = scale;
        return;
    }
    // A second change soon after the last one (or the first draw) is an animation.
    moving_ = drawsSinceChange_ < kSettleDraws;
    drawsSinceChange_ = 0;
    lastScale_ = scale;
}

void TextLabel::Draw(UiDrawArgs& args) {
    const UiNode& node = args.node;
    const Rect& r = node.rect;
    const Affine2& m = node.toScreen;
    const Vec2 onScreen(m.ScaleX(), m.ScaleY());
    TrackScale(onScreen);
    const Vec2 scale = moving_ ? MovingScale(onScreen, node.canvasScale) : onScreen;
    const bool exact = std::fabs(scale.x - onScreen.x) <= 1e-4f && std::fabs(scale.y - onScreen.y) <= 1e-4f;
    const float sx = scale.x, sy = scale.y;
    const int boxW = static_cast<int>(std::lround(r.width * sx));
    const int boxH = static_cast<int>(std::lround(r.height * sy));
    if (boxW <= 0 || boxH <= 0) return;
    // The key holds the marked-up text, so a change of colour alone renders anew.
    const RichText rich = Parsed();
    const std::string& shown = rich.plain;
    TextStyle style = Style(color, sy);
    const std::string key =
        PictureKey(style, boxW, boxH) + (bestFit ? "f" + std::to_string(minFontSize) : std::string());
    if (key != key_) {
        key_ = key;
        picture_.Reset();
        image_ = Image();
        FontLibrary& fonts = args.ui.fonts();
        if (!font.empty()) {
            const auto names = fonts.FamilyNames();
            if (std::find(names.begin(), names.end(), font) == names.end()) {
                if (!fontMissing_)
                    Log::Error("TextLabel on '" + gameObject().Path() + "': no font family '" + font +
                               "' in the font list; the default family is used");
                fontMissing_ = true;
            }
        }
        if (!fonts.Get(font, style.size)) {
            if (!fontMissing_)
                Log::Error("TextLabel on '" + gameObject().Path() + "': no font can be opened for family '" +
                           (font.empty() ? fonts.defaultFamily() : font) + "'; the text is not drawn");
            fontMissing_ = true;
            return;
        }
        if (bestFit && !shown.empty()) {
            // About 6 % smaller per try: at most a few dozen layouts from a title size to the floor.
            const int floor = std::max(1, static_cast<int>(std::lround(minFontSize * sy)));
            while (style.size > floor && !args.ui.text().Fits(shown, style, boxW, boxH))
                style.size = std::max(floor, std::min(style.size - 1, style.size * 15 / 16));
        }
        drawnSize_ = style.size;
        if (!shown.empty()) image_ = args.ui.text().Render(shown, style, boxW, boxH, rich.runs);
        ++renders_;
    }
    if (image_.empty()) return;
    const Color c = DrawColor(node);
    if (c.a <= 0) return;
    // The colour is in the picture; the state tint and fades modulate it.
    const Color tint(stateTint.r, stateTint.g, stateTint.b, c.a);
    if (exact)
        args.ctx.DrawBaked(image_, picture_, m, r, {0, 1, 1, 0}, tint);
    else
        args.ctx.DrawStretched(image_, picture_, m, r, {0, 1, 1, 0}, tint);
}

}  // namespace engine
