#include "engine/text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) ||
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0x3099 && c <= 0x309A) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

std::shared_ptr<void> AcquireTtf() {
    static std::mutex mutex;
    static std::weak_ptr<void> shared;
    std::lock_guard lock(mutex);
    if (auto alive = shared.lock()) return alive;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
        return nullptr;
    }
    struct Session {
        ~Session() { TTF_Quit(); }
    };
    std::shared_ptr<void> token = std::make_shared<Session>();
    shared = token;
    return token;
}

namespace {

// Opens one face at a size with the settings every face of the game is drawn with. nullptr, with
// SDL_ttf's error, when it cannot be opened.
TTF_Font* OpenFace(const FontFaceSource& source, int pixelSize) {
    TTF_Font* f = nullptr;
    if (source.data) {
        SDL_RWops* rw = SDL_RWFromConstMem(source.data->data(), static_cast<int>(source.data->size()));
        if (rw) f = TTF_OpenFontIndexRW(rw, 1, pixelSize, source.index);
    } else {
        f = TTF_OpenFontIndex(source.path.c_str(), pixelSize, source.index);
    }
    if (!f) return nullptr;
    // Shaping by HarfBuzz inside SDL_ttf stays on for kerning and mark placement, but with a
    // fixed left-to-right direction and the neutral script: it must neither reorder nor re-join
    // text that is already in visual order with its presentation forms chosen.
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, "Zyyy");
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return f;
}

std::string ProbeKey(const FontFaceSource& source) {
    const std::string where =
        source.data ? "memory:" + std::to_string(reinterpret_cast<std::uintptr_t>(source.data.get()))
                    : source.path;
    return where + "#" + std::to_string(source.index);
}

}  // namespace

// One face opened once for every size of it. Which glyphs it has does not depend on the size, and
// its metrics at a size are SDL_ttf's own after TTF_SetFontSize.
struct Font::Probe {
    TTF_Font* font = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> data;  // the bytes a face read from memory uses
    std::shared_ptr<void> ttf;                              // SDL_ttf outlives the face
    ~Probe() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

// The probes in use, by font file (or memory) and face index. Probes of font files are kept
// while the program runs (a font list names a handful); those of faces read from memory (a
// language's font package, whose bytes are read anew each time) only while a font uses them.
struct ProbeRegistry {
    static constexpr std::size_t kMaxKept = 64;
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<void>> live;
    std::vector<std::shared_ptr<void>> kept;
};
ProbeRegistry& Probes() {
    static ProbeRegistry registry;
    return registry;
}

}  // namespace

std::shared_ptr<Font> Font::Open(std::string family, const std::vector<FontFaceSource>& faces,
                                 int pixelSize) {
    auto ttf = AcquireTtf();
    if (!ttf) return nullptr;
    if (pixelSize <= 0) {
        Log::Error("Font: family '" + family + "' asked at size " + std::to_string(pixelSize) +
                   "; sizes are positive pixel counts");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->family_ = std::move(family);
    font->pixelSize_ = pixelSize;
    font->ttf_ = ttf;
    ProbeRegistry& registry = Probes();
    std::lock_guard lock(registry.mutex);
    for (const auto& faceSource : faces) {
        const std::string key = ProbeKey(faceSource);
        std::shared_ptr<Probe> probe;
        if (auto it = registry.live.find(key); it != registry.live.end())
            probe = std::static_pointer_cast<Probe>(it->second.lock());
        if (!probe) {
            probe = std::make_shared<Probe>();
            probe->font = OpenFace(faceSource, pixelSize);
            if (!probe->font) {
                Log::Error("Font: cannot open face '" + faceSource.name + "' of family '" + font->family_ +
                           "' from '" + (faceSource.data ? std::string("memory") : faceSource.path) +
                           "': " + TTF_GetError() + "; using the next font of the list");
                continue;
            }
            probe->data = faceSource.data;
            probe->ttf = ttf;
            std::erase_if(registry.live, [](const auto& entry) { return entry.second.expired(); });
            registry.live[key] = probe;
            if (!faceSource.data && registry.kept.size() < ProbeRegistry::kMaxKept)
                registry.kept.push_back(probe);
        }
        if (TTF_SetFontSize(probe->font, pixelSize) != 0) {
            Log::Error("Font: face '" + faceSource.name + "' of family '" + font->family_ +
                       "' cannot take size " + std::to_string(pixelSize) + ": " + TTF_GetError() +
                       "; using the next font of the list");
            continue;
        }
        Face face{faceSource, probe, nullptr, false, TTF_FontAscent(probe->font)};
        const int descent = -TTF_FontDescent(probe->font);
        if (font->faces_.empty()) {
            font->ascent_ = face.ascent;
            font->descent_ = descent;
        }
        font->padTop_ = std::max(font->padTop_, face.ascent - font->ascent_);
        font->padBottom_ = std::max(font->padBottom_, descent - font->descent_);
        font->faces_.push_back(std::move(face));
    }
    if (font->faces_.empty()) {
        Log::Error("Font: no face of family '" + font->family_ + "' could be opened");
        return nullptr;
    }
    return font;
}

Font::~Font() {
    for (auto& f : faces_)
        if (f.font) TTF_CloseFont(f.font);
}

TTF_Font* Font::FaceHandle(std::size_t i) const {
    const Face& face = faces_[i];
    if (face.font || face.failed) return face.font;
    face.font = OpenFace(face.source, pixelSize_);
    if (!face.font) {
        face.failed = true;
        Log::Error("Font: cannot open face '" + face.source.name + "' of family '" + family_ + "' at size " +
                   std::to_string(pixelSize_) + ": " + TTF_GetError() + "; its text is not drawn");
    }
    return face.font;
}

int Font::FaceFor(char32_t c) const {
    if (auto it = faceOf_.find(c); it != faceOf_.end()) return it->second;
    int found = -1;
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (TTF_GlyphIsProvided32(faces_[i].probe->font, static_cast<Uint32>(c))) {
            found = static_cast<int>(i);
            break;
        }
    faceOf_.emplace(c, found);
    return found;
}

std::vector<char32_t> Font::MissingGlyphs(std::u32string_view text) const {
    std::vector<char32_t> missing;
    for (char32_t c : text) {
        if (IsControl(c)) continue;
        if (FaceFor(c) < 0 && std::find(missing.begin(), missing.end(), c) == missing.end())
            missing.push_back(c);
    }
    return missing;
}

std::vector<Font::Run> Font::SplitRuns(std::u32string_view text) const {
    std::vector<Run> runs;
    for (char32_t c : text) {
        if (IsControl(c)) continue;  // line breaks are the layout's business; other controls draw nothing
        int face = FaceFor(c);
        if (!runs.empty() && (c == U' ' || IsCombiningMark(c))) {
            const int current = runs.back().face;
            if (TTF_GlyphIsProvided32(faces_[static_cast<std::size_t>(current)].probe->font,
                                      static_cast<Uint32>(c)))
                face = current;
        }
        if (face < 0) face = 0;  // drawn as the first face's missing-glyph box
        if (runs.empty() || runs.back().face != face) runs.push_back(Run{face, {}});
        runs.back().text.push_back(c);
    }
    return runs;
}

int Font::RunWidth(const Run& run) const {
    int w = 0;
    int h = 0;
    const std::string utf8 = EncodeUtf8(run.text);
    TTF_Font* face = FaceHandle(static_cast<std::size_t>(run.face));
    if (!face) return 0;
    if (TTF_SizeUTF8(face, utf8.c_str(), &w, &h) != 0) {
        Log::Error(std::string("Font: cannot measure text: ") + TTF_GetError());
        return 0;
    }
    return w;
}

int Font::Measure(std::u32string_view text) const {
    int width = 0;
    for (const auto& run : SplitRuns(text))
        width += RunWidth(run);
    return width;
}

Image Font::RenderLine(std::u32string_view text, std::uint32_t argb) const {
    const auto runs = SplitRuns(text);
    std::vector<int> widths;
    int total = 0;
    for (const auto& run : runs) {
        widths.push_back(RunWidth(run));
        total += widths.back();
    }
    Image line(total, padTop_ + lineHeight() + padBottom_);
    const SDL_Color colour{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
    int x = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Face& face = faces_[static_cast<std::size_t>(runs[i].face)];
        TTF_Font* handle = FaceHandle(static_cast<std::size_t>(runs[i].face));
        if (!handle) {
            x += widths[i];
            continue;
        }
        const std::string utf8 = EncodeUtf8(runs[i].text);
        SDL_Surface* s = TTF_RenderUTF8_Blended(handle, utf8.c_str(), colour);
        if (!s) {
            // An all-space run renders to nothing in some versions; only a real failure is logged.
            if (runs[i].text.find_first_not_of(U' ') != std::u32string::npos)
                Log::Error(std::string("Font: cannot render text: ") + TTF_GetError());
        } else {
            // Each face draws from its own ascent; shift it so that all share the line's baseline.
            line.BlendOver(Image::FromSurface(s), x, padTop_ + ascent_ - face.ascent);
            SDL_FreeSurface(s);
        }
        x += widths[i];
    }
    return line;
}

}  // namespace engine
