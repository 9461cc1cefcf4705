#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/image/Image.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    std::string family;  // empty: the library's default family
    int size = 32;       // pixels
    Color color = Color::White();
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;         // break lines to the box width
    float lineSpacing = 1.f;  // multiple of the font's line height
    bool outline = false;
    int outlineWidth = 2;  // pixels around every glyph
    Color outlineColor = Color::Black();
};

struct TextLine {
    std::u32string text;
    int width = 0;          // pixels, without outline margins
    std::size_t start = 0;  // index of its first code point in the whole text
};

struct TextLayout {
    std::vector<TextLine> lines;
    int lineHeight = 0;  // distance between baselines
    int width = 0;       // widest line, including outline margins
    int height = 0;      // all lines, including outline margins
};

// Lays text out in a box and draws it into an image.
//
// Lines break at '\n' and, when wrapping, at spaces and between CJK characters (an overlong word
// breaks between letters). Text that contains Arabic arrives in visual order, so its reading
// start is at the right: such paragraphs are filled from their right end, putting the first words
// of the sentence on the first line. Nothing is reordered or re-shaped here.
//
// Rasterised lines are kept in a bounded cache keyed by font, size, colours, outline and text, so
// a frame that draws the same labels again only composites them.
class TextRenderer {
  public:
    struct Stats {
        std::size_t rasterised = 0;  // lines drawn by the font engine
        std::size_t cacheHits = 0;
    };

    explicit TextRenderer(FontLibrary& fonts, std::size_t cacheBytes = 32u << 20);

    TextLayout Layout(std::string_view utf8, const TextStyle& style, int boxWidth);
    // The text placed in a box of boxWidth × boxHeight pixels by the style's alignment (clipped
    // to the box). A box side <= 0 takes the size of the text. Colour runs (code point ranges of
    // utf8, see ParseRichText) draw their stretches in their own colour; the rest takes the style's.
    Image Render(std::string_view utf8, const TextStyle& style, int boxWidth = 0, int boxHeight = 0,
                 const std::vector<ColorRun>& runs = {});

    const Stats& stats() const { return stats_; }
    void ClearCache();

  private:
    struct CacheEntry {
        std::string key;
        std::shared_ptr<const Image> image;
    };
    std::shared_ptr<const Image> LineImage(Font& font, const TextLine& line, const TextStyle& style);
    std::vector<TextLine> WrapParagraph(Font& font, std::u32string_view paragraph, std::size_t paragraphStart,
                                        int width) const;
    // One laid-out line into out at (x, y), cut into stretches of one colour each.
    void DrawLine(Image& out, Font& font, const TextLine& line, const TextStyle& style,
                  const std::vector<ColorRun>& runs, int x, int y);

    FontLibrary& fonts_;
    std::size_t cacheLimit_;
    std::size_t cacheBytes_ = 0;
    std::list<CacheEntry> lru_;  // most recently used first
    std::unordered_map<std::string, std::list<CacheEntry>::iterator> index_;
    Stats stats_;
};

// The outline of an image's alpha: every pixel takes the strongest alpha within radius pixels,
// painted in colour argb. The result is larger by radius on every side.
Image DilateAlpha(const Image& src, int radius, std::uint32_t argb);

}  // namespace engine
