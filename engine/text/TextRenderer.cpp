#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation and small kana must not start a line; opening brackets must not end one.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"、。，．！？：；）」』】〕〉》ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?:;)";
    return kChars.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kChars = U"（「『【〔〈《(";
    return kChars.find(c) != std::u32string_view::npos;
}

bool BreakBefore(char32_t prev, char32_t c) {
    if (IsSpace(c)) return false;
    if (IsSpace(prev)) return true;
    if (IsCjk(c) || IsCjk(prev)) return !NoBreakBefore(c) && !NoBreakAfter(prev);
    return false;
}

// Pieces of a paragraph that end at a break opportunity, each with its trailing spaces.
std::vector<std::u32string> BreakPieces(std::u32string_view text) {
    std::vector<std::u32string> pieces;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pieces.empty() || (i > 0 && BreakBefore(text[i - 1], text[i]))) pieces.emplace_back();
        pieces.back().push_back(text[i]);
    }
    return pieces;
}

std::u32string Trim(std::u32string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return std::u32string(s.substr(b, e - b));
}

std::string CacheKey(const Font& font, const TextStyle& style, std::u32string_view text) {
    std::string key = font.family();
    key += '|';
    key += std::to_string(font.pixelSize());
    key += '|';
    key += std::to_string(PackColor(style.color));
    if (style.outline) {
        key += "|o";
        key += std::to_string(style.outlineWidth);
        key += ':';
        key += std::to_string(PackColor(style.outlineColor));
    }
    key += '|';
    key += EncodeUtf8(text);
    return key;
}

int OutlineMargin(const TextStyle& style) {
    return style.outline ? std::max(style.outlineWidth, 0) : 0;
}

}  // namespace

Image DilateAlpha(const Image& src, int radius, std::uint32_t argb) {
    radius = std::max(radius, 0);
    Image out(src.width + 2 * radius, src.height + 2 * radius);
    if (src.empty()) return out;
    // The disc is the offsets with dx^2 + dy^2 <= r^2 + r: each of its rows dy spans |dx| <= its
    // half width. The strongest alpha over the disc is so the strongest over the rows' spans, and
    // the strongest over a span of a row is found for every position at once (van Herk's running
    // maxima from both ends of blocks of the span's length): a few steps a pixel for each disc row
    // instead of one for each disc pixel, which made outlined titles cost milliseconds.
    const int ow = out.width;
    std::vector<std::uint8_t> best(static_cast<std::size_t>(ow) * out.height, 0);
    // Source rows as alpha, and which of them hold anything (a line's picture has empty rows above
    // and below its glyphs).
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(src.width) * src.height);
    std::vector<bool> inked(static_cast<std::size_t>(src.height), false);
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) {
            const auto a = static_cast<std::uint8_t>(src.At(sx, sy) >> 24);
            alpha[static_cast<std::size_t>(sy) * src.width + sx] = a;
            if (a) inked[sy] = true;
        }
    std::vector<std::uint8_t> row, fromLeft, fromRight;
    for (int dy = 0; dy <= radius; ++dy) {
        int half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= radius * radius + radius)
            ++half;
        const int span = 2 * half + 1, n = ow + 2 * half;
        row.assign(static_cast<std::size_t>(n), 0);
        fromLeft.resize(row.size());
        fromRight.resize(row.size());
        for (int sy = 0; sy < src.height; ++sy) {
            if (!inked[sy]) continue;
            // row[j] holds source column j - radius - half: output column x spans row[x .. x + 2 half].
            std::copy_n(&alpha[static_cast<std::size_t>(sy) * src.width], src.width, &row[radius + half]);
            // Blocks of `span` from the row's start: maxima running forward and backward in each.
            for (int start = 0; start < n; start += span) {
                const int end = std::min(start + span, n);
                fromLeft[start] = row[start];
                for (int k = start + 1; k < end; ++k)
                    fromLeft[k] = std::max(fromLeft[k - 1], row[k]);
                fromRight[end - 1] = row[end - 1];
                for (int k = end - 2; k >= start; --k)
                    fromRight[k] = std::max(fromRight[k + 1], row[k]);
            }
            // The disc rows dy and -dy have the same span: this source row reaches two output rows.
            for (const int y : {sy + radius - dy, sy + radius + dy}) {
                std::uint8_t* target = &best[static_cast<std::size_t>(y) * ow];
                for (int x = 0; x < ow; ++x)
                    target[x] = std::max({target[x], fromRight[x], fromLeft[x + 2 * half]});
                if (dy == 0) break;
            }
        }
    }
    const std::uint32_t rgb = argb & 0x00FFFFFF;
    const std::uint32_t alphaScale = argb >> 24;
    for (std::size_t i = 0; i < best.size(); ++i)
        if (best[i]) out.pixels[i] = (((best[i] * alphaScale + 127) / 255) << 24) | rgb;
    return out;
}

TextRenderer::TextRenderer(FontLibrary& fonts, std::size_t cacheBytes)
    : fonts_(fonts), cacheLimit_(cacheBytes) {}

void TextRenderer::ClearCache() {
    lru_.clear();
    index_.clear();
    cacheBytes_ = 0;
}

std::vector<TextLine> TextRenderer::WrapParagraph(Font& font, std::u32string_view paragraph,
                                                  std::size_t paragraphStart, int width) const {
    std::vector<TextLine> lines;
    // Right-to-left text is in visual order: its first words are at the right end, so lines are
    // taken from the right.
    const bool fromRight = ContainsArabic(paragraph);
    const auto pieceTexts = BreakPieces(paragraph);
    // Every piece, and so every line, is a contiguous stretch of the paragraph; its offset is kept
    // so that colour runs find their characters again.
    struct Piece {
        std::size_t offset;
        std::u32string text;
    };
    std::vector<Piece> pieces;
    std::size_t offset = paragraphStart;
    for (const auto& text : pieceTexts) {
        pieces.push_back(Piece{offset, text});
        offset += text.size();
    }
    if (fromRight) std::reverse(pieces.begin(), pieces.end());

    auto emit = [&](std::u32string_view text, std::size_t start) {
        std::size_t lead = 0;
        while (lead < text.size() && IsSpace(text[lead]))
            ++lead;
        std::u32string trimmed = Trim(text);
        const int w = font.Measure(trimmed);
        lines.push_back(TextLine{std::move(trimmed), w, start + lead});
    };
    std::u32string current;
    std::size_t currentStart = paragraphStart;
    // A piece wider than the box on its own is cut between characters.
    auto cutOverlong = [&] {
        while (current.size() > 1 && font.Measure(Trim(current)) > width) {
            std::size_t keep = 1;
            while (keep < current.size()) {
                const auto part =
                    fromRight ? current.substr(current.size() - keep - 1) : current.substr(0, keep + 1);
                if (font.Measure(Trim(part)) > width) break;
                ++keep;
            }
            if (keep >= current.size()) break;
            if (fromRight) {
                emit(std::u32string_view(current).substr(current.size() - keep),
                     currentStart + current.size() - keep);
                current.erase(current.size() - keep);
            } else {
                emit(std::u32string_view(current).substr(0, keep), currentStart);
                current.erase(0, keep);
                currentStart += keep;
            }
        }
    };

    for (auto& piece : pieces) {
        std::u32string candidate = fromRight ? piece.text + current : current + piece.text;
        if (Trim(current).empty() || font.Measure(Trim(candidate)) <= width) {
            if (fromRight || current.empty()) currentStart = piece.offset;
            current = std::move(candidate);
        } else {
            emit(current, currentStart);
            current = piece.text;
            currentStart = piece.offset;
        }
        cutOverlong();
    }
    emit(current, currentStart);
    return lines;
}

TextLayout TextRenderer::Layout(std::string_view utf8, const TextStyle& style, int boxWidth) {
    TextLayout layout;
    auto font = fonts_.Get(style.family, style.size);
    if (!font) return layout;  // already logged by the library
    const int margin = OutlineMargin(style);
    const std::u32string text = DecodeUtf8(utf8);
    const int wrapWidth = boxWidth - 2 * margin;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(U'\n', start);
        std::u32string_view paragraph = std::u32string_view(text).substr(
            start, end == std::u32string::npos ? std::u32string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        if (style.wrap && boxWidth > 0 && !paragraph.empty()) {
            for (auto& line : WrapParagraph(*font, paragraph, start, std::max(wrapWidth, 1)))
                layout.lines.push_back(std::move(line));
        } else {
            layout.lines.push_back(TextLine{std::u32string(paragraph), font->Measure(paragraph), start});
        }
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    layout.lineHeight = static_cast<int>(std::lround(font->lineHeight() * std::max(style.lineSpacing, 0.f)));
    for (const auto& line : layout.lines)
        layout.width = std::max(layout.width, line.width + 2 * margin);
    layout.height =
        static_cast<int>(layout.lines.size() - 1) * layout.lineHeight + font->lineHeight() + 2 * margin;
    return layout;
}

bool TextRenderer::Fits(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight) {
    auto font = fonts_.Get(style.family, style.size);
    if (!font) return true;  // nothing can be drawn at any size; shrinking would not help
    const TextLayout layout = Layout(utf8, style, boxWidth);
    if (layout.width > boxWidth) return false;
    // Faces with tall ascenders and descenders (Arabic, CJK) have line boxes well above the glyphs
    // most text uses; a line needs about 1.25 em of them, the rest may stick out of the box.
    const int margin = OutlineMargin(style);
    const int lastLine = std::min(font->lineHeight(), (style.size * 5 + 3) / 4);
    const int needed = static_cast<int>(layout.lines.size() - 1) * layout.lineHeight + lastLine + 2 * margin;
    if (needed > boxHeight) return false;
    const std::u32string text = DecodeUtf8(utf8);
    for (const auto& line : layout.lines) {
        if (line.start == 0 || line.start >= text.size()) continue;
        const char32_t before = text[line.start - 1];
        const char32_t first = text[line.start];
        if (!IsSpace(before) && before != U'\n' && !IsCjk(before) && !IsCjk(first)) return false;
    }
    return true;
}

std::shared_ptr<const Image> TextRenderer::LineImage(Font& font, const TextLine& line,
                                                     const TextStyle& style) {
    const std::string key = CacheKey(font, style, line.text);
    if (auto it = index_.find(key); it != index_.end()) {
        ++stats_.cacheHits;
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->image;
    }
    ++stats_.rasterised;
    Image fill = font.RenderLine(line.text, PackColor(style.color));
    std::shared_ptr<const Image> image;
    if (style.outline && style.outlineWidth > 0) {
        Image outlined = DilateAlpha(fill, style.outlineWidth, PackColor(style.outlineColor));
        outlined.BlendOver(fill, style.outlineWidth, style.outlineWidth);
        image = std::make_shared<const Image>(std::move(outlined));
    } else {
        image = std::make_shared<const Image>(std::move(fill));
    }
    const std::size_t bytes = image->pixels.size() * sizeof(std::uint32_t) + key.size();
    lru_.push_front(CacheEntry{key, image});
    index_[key] = lru_.begin();
    cacheBytes_ += bytes;
    while (cacheBytes_ > cacheLimit_ && lru_.size() > 1) {
        const auto& last = lru_.back();
        cacheBytes_ -= last.image->pixels.size() * sizeof(std::uint32_t) + last.key.size();
        index_.erase(last.key);
        lru_.pop_back();
    }
    return image;
}

void TextRenderer::DrawLine(Image& out, Font& font, const TextLine& line, const TextStyle& style,
                            const std::vector<ColorRun>& runs, int x, int y) {
    if (runs.empty()) {
        out.BlendOver(*LineImage(font, line, style), x, y);
        return;
    }
    // The colour of each code point of the line, then one picture per stretch of one colour.
    const auto colourAt = [&](std::size_t index) {
        for (const auto& run : runs)
            if (index >= run.start && index < run.end) return run.color;
        return style.color;
    };
    TextStyle segmentStyle = style;
    std::size_t begin = 0;
    while (begin < line.text.size()) {
        const Color colour = colourAt(line.start + begin);
        std::size_t end = begin + 1;
        while (end < line.text.size() && PackColor(colourAt(line.start + end)) == PackColor(colour))
            ++end;
        const std::u32string piece = line.text.substr(begin, end - begin);
        segmentStyle.color = colour;
        out.BlendOver(*LineImage(font, TextLine{piece, 0, 0}, segmentStyle), x, y);
        x += font.Measure(piece);
        begin = end;
    }
}

Image TextRenderer::Render(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight,
                           const std::vector<ColorRun>& runs) {
    const TextLayout layout = Layout(utf8, style, boxWidth);
    auto font = fonts_.Get(style.family, style.size);
    if (!font || layout.lines.empty()) return Image(std::max(boxWidth, 0), std::max(boxHeight, 0));
    const int margin = OutlineMargin(style);
    const int w = boxWidth > 0 ? boxWidth : layout.width;
    // A box sized to the text also holds glyphs that reach above or below the line (see Font);
    // it fits exactly, so the vertical alignment changes nothing there.
    const int h = boxHeight > 0 ? boxHeight : font->padTop() + layout.height + font->padBottom();
    Image out(w, h);
    int y = font->padTop();  // top of the first line box
    if (boxHeight > 0) {
        switch (style.vertical) {
            case VerticalAlign::Top:
                y = 0;
                break;
            case VerticalAlign::Middle:
                y = (h - layout.height) / 2;
                break;
            case VerticalAlign::Bottom:
                y = h - layout.height;
                break;
        }
    }
    for (const auto& line : layout.lines) {
        if (!line.text.empty()) {
            const int lineWidth = line.width + 2 * margin;
            int x = 0;
            switch (style.horizontal) {
                case HorizontalAlign::Left:
                    x = 0;
                    break;
                case HorizontalAlign::Center:
                    x = (w - lineWidth) / 2;
                    break;
                case HorizontalAlign::Right:
                    x = w - lineWidth;
                    break;
            }
            // An outlined line image already carries its margin on every side.
            DrawLine(out, *font, line, style, runs, x, y - font->padTop());
        }
        y += layout.lineHeight;
    }
    return out;
}

}  // namespace engine
