#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

// The fonts the game can draw with, read from the font list (assets/fonts.json):
//
//   {
//     "searchPaths": ["/usr/share/fonts/truetype/noto", ...],   // for relative file names
//     "faces":    {"NotoSans": {"file": "NotoSans-Regular.ttf"},
//                  "NotoSansCJKjp": {"file": "NotoSansCJK-Regular.ttc", "index": 0}, ...},
//     "families": {"Default": ["NotoSans", "DejaVuSans", "NotoSansArabic", ...], ...},
//     "default":  "Default"
//   }
//
// A family is an ordered fallback list of faces: a code point missing from one face is drawn by
// the next face that has it. Fonts are opened on first use per (family, size) and kept.
class FontLibrary {
  public:
    FontLibrary() = default;

    // Replaces the font list. False (error logged, previous list kept) on a missing or malformed
    // file. A face whose file does not exist is logged here and left out of its families.
    bool LoadList(const std::string& path);
    bool LoadListText(const std::string& jsonText, const std::string& sourceName);

    // Direct set-up for tools and tests.
    void AddFace(FontFaceSource face);
    void SetFamily(const std::string& family, std::vector<std::string> faceNames);
    void SetDefaultFamily(std::string family) { defaultFamily_ = std::move(family); }
    // Drops a family (and a face) added at run time, such as the font of a resource package that
    // is released. Fonts already handed out keep working; the next Get of the name falls back.
    void RemoveFamily(const std::string& family);
    void RemoveFace(const std::string& face);
    bool HasFamily(const std::string& family) const { return families_.count(family) > 0; }

    // The family at a pixel size; an empty or unknown name gives the default family (an unknown
    // name is logged once). nullptr (logged) when none of its faces can be opened.
    std::shared_ptr<Font> Get(const std::string& family, int pixelSize);

    const std::string& defaultFamily() const { return defaultFamily_; }
    std::vector<std::string> FamilyNames() const;
    // The faces of a family in fallback order, as resolved (existing files only).
    std::vector<FontFaceSource> FacesOf(const std::string& family) const;

  private:
    void ForgetFontsUsing(const std::string& face);

    std::map<std::string, FontFaceSource> faces_;
    std::map<std::string, std::vector<std::string>> families_;
    std::string defaultFamily_ = "Default";
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> open_;
    std::vector<std::string> reportedUnknown_;
};

}  // namespace engine
