#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextLabel, "TextLabel");

namespace {
bool IsTagName(std::string_view name) {
    static constexpr std::string_view kTags[] = {"color", "b", "i", "size", "material", "u", "s"};
    for (std::string_view t : kTags)
        if (name == t) return true;
    return false;
}

std::string ColorKey(const Color& c) {
    return std::to_string(PackColor(c));
}
}  // namespace

std::string TextLabel::StripMarkup(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            const std::size_t close = s.find('>', i);
            if (close != std::string::npos) {
                std::size_t p = i + 1;
                if (p < close && s[p] == '/') ++p;
                std::size_t e = p;
                while (e < close && std::isalpha(static_cast<unsigned char>(s[e])))
                    ++e;
                const std::string_view name(s.data() + p, e - p);
                // "<color=#ff0000>", "</color>", "<b>": known tags only, so "a < b > c" stays text.
                if (IsTagName(name) && (e == close || s[e] == '=')) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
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
    const std::string shown = DisplayText();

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

    std::string key = shown;
    key += '\x1f' + font + '\x1f' + std::to_string(style.size) + '\x1f' + ColorKey(style.color) + '\x1f' +
           std::to_string(static_cast<int>(alignment)) + std::to_string(static_cast<int>(verticalAlignment)) +
           (wrap ? "w" : "n") + std::to_string(lineSpacing) + '\x1f' +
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
        if (!shown.empty()) image_ = args.ui.text().Render(shown, style, boxW, boxH);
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
