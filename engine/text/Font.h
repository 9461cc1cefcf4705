#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/image/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One font file (a face of a collection file when index > 0) under a name used by the font list.
// A face read from a resource package carries its file's bytes in `data` instead of a path; every
// font opened from it shares them, so they outlive the package they came from.
struct FontFaceSource {
    std::string name;
    std::string path;
    int index = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> data = nullptr;
};

// A font family at one pixel size: an ordered fallback list of faces. Each code point is drawn by
// the first face that has a glyph for it, so one string can mix scripts that no single file
// covers. Faces whose file cannot be opened are logged and left out; the rest still work.
//
// Opening a family at a new size is cheap: which glyphs a face has, and its metrics at a size,
// come from one opened copy of each face file shared by every size (a face probe), and a face is
// opened at this size only when text needs one of its glyphs. A label whose family lists large
// fallback faces (CJK collections) so opens those only for text in their scripts.
//
// Text given to a Font is drawn strictly left to right without bidi reordering or Arabic joining:
// right-to-left text arrives already shaped (ArabicShaper) and must not be shaped twice.
class Font {
  public:
    struct Run {
        int face = 0;  // index into the opened faces
        std::u32string text;
    };

    // nullptr (error logged) when no face of the list could be opened.
    static std::shared_ptr<Font> Open(std::string family, const std::vector<FontFaceSource>& faces,
                                      int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& family() const { return family_; }
    int pixelSize() const { return pixelSize_; }
    // Line metrics are the first face's, so a Latin label is not spaced for the tall Arabic or
    // CJK faces behind it. Glyphs of taller faces may reach into the pads above and below the line.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int lineHeight() const { return ascent_ + descent_; }
    int padTop() const { return padTop_; }
    int padBottom() const { return padBottom_; }

    std::size_t faceCount() const { return faces_.size(); }
    const std::string& FaceName(std::size_t i) const { return faces_[i].source.name; }
    // The face opened at this size (on first use); nullptr when it cannot be opened (logged once).
    TTF_Font* FaceHandle(std::size_t i) const;

    // The first face with a glyph for c, or -1 when none has one.
    int FaceFor(char32_t c) const;
    // Code points that no face can draw (each once, in order of appearance). Controls excepted.
    std::vector<char32_t> MissingGlyphs(std::u32string_view text) const;
    // The text cut into runs of consecutive code points drawn by the same face. Spaces and
    // combining marks stay in the run before them when its face has them, so a mark is never
    // separated from its base letter.
    std::vector<Run> SplitRuns(std::u32string_view text) const;

    // Advance width of one line of text, in pixels.
    int Measure(std::u32string_view text) const;
    // One line as an image Measure(text) wide and padTop() + lineHeight() + padBottom() high
    // (baseline at padTop() + ascent()), glyphs in colour argb.
    Image RenderLine(std::u32string_view text, std::uint32_t argb) const;

  private:
    struct Probe;
    struct Face {
        FontFaceSource source;
        std::shared_ptr<Probe> probe;      // glyph presence and metrics, shared by every size
        mutable TTF_Font* font = nullptr;  // this size, opened on first use
        mutable bool failed = false;       // opening it at this size failed (logged)
        int ascent = 0;
    };
    Font() = default;
    int RunWidth(const Run& run) const;

    std::string family_;
    int pixelSize_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    int padTop_ = 0;
    int padBottom_ = 0;
    std::vector<Face> faces_;
    std::shared_ptr<void> ttf_;  // keeps SDL_ttf initialised while the font lives
    mutable std::unordered_map<char32_t, int> faceOf_;
};

// SDL_ttf stays initialised while any holder of this token lives.
std::shared_ptr<void> AcquireTtf();

}  // namespace engine
