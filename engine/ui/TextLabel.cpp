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

namespace {
std::string ColorKey(const Color& c) {
    return std::to_string(PackColor(c));
}
}  // namespace

std::string TextLabel::StripMarkup(const std::string& s) {
    return ParseRichText(s).plain;
}

std::string TextLabel::DisplayText() const {
    return richText ? StripMarkup(text) : text;
}

void TextLabel::Draw(UiDrawArgs& args) {
    const UiNode& node = args.node;
    const Rect& r = node.rect;
    const Affine2& m = node.toScreen;
    const float sx = m.ScaleX(), sy = m.ScaleY();
    const int boxW = static_cast<int>(std::lround(r.width * sx));
    const int boxH = static_cast<int>(std::lround(r.height * sy));
    if (boxW <= 0 || boxH <= 0) return;
    // With richText the markup becomes colour runs; the key holds the marked-up text, so a change
    // of colour alone renders anew.
    RichText rich;
    if (richText)
        rich = ParseRichText(text);
    else
        rich.plain = text;
    const std::string& shown = rich.plain;

    TextStyle style;
    style.family = font;
    style.size = std::max(1, static_cast<int>(std::lround(fontSize * sy)));
    style.color = Color(color.r, color.g, color.b, 1);
    style.horizontal = alignment;
    style.vertical = verticalAlignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.outline = outline;
    style.outlineWidth = std::max(1, static_cast<int>(std::lround(outlineWidth * sy)));
    style.outlineColor = outlineColor;

    std::string key = text;
    key += '\x1f' + font + '\x1f' + std::to_string(style.size) + '\x1f' + ColorKey(style.color) + '\x1f' +
           std::to_string(static_cast<int>(alignment)) + std::to_string(static_cast<int>(verticalAlignment)) +
           (wrap ? "w" : "n") + (richText ? "r" : "p") + std::to_string(lineSpacing) + '\x1f' +
           (outline ? std::to_string(style.outlineWidth) + ColorKey(outlineColor) : std::string("-")) +
           '\x1f' + std::to_string(boxW) + 'x' + std::to_string(boxH);
    if (key != key_) {
        key_ = key;
        gpu_.Reset();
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
        if (!shown.empty()) image_ = args.ui.text().Render(shown, style, boxW, boxH, rich.runs);
        ++renders_;
    }
    if (image_.empty()) return;
    const Color c = DrawColor(node);
    if (c.a <= 0) return;
    SDL_Texture* tex = gpu_.Get(args.ctx.device());
    if (!tex) tex = gpu_.Upload(args.ctx.device(), image_);
    // The colour is in the picture; the state tint and fades modulate it.
    const Color tint(stateTint.r, stateTint.g, stateTint.b, c.a);
    args.ctx.DrawQuad(tex, m, r, {0, 1, 1, 0}, tint, m.AxisAligned());
}

}  // namespace engine
