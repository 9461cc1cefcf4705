#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextMaterial.h"

namespace BoltfallGame {

// The text sizes a label may ask its language for (AutoLoadFontUI).
enum class FONT_SIZE : std::int32_t {
    SUPER_LARGE = 0,
    VERY_LARGE = 1,
    LARGE = 2,
    MEDIUM_LARGE = 3,
    MEDIUM = 4,
    MEDIUM_SMALL = 5,
    SMALL = 6,
    VERY_SMALL = 7,
};
ENGINE_ENUM_NAMES(FONT_SIZE, {"SUPER_LARGE", FONT_SIZE::SUPER_LARGE}, {"VERY_LARGE", FONT_SIZE::VERY_LARGE},
                  {"LARGE", FONT_SIZE::LARGE}, {"MEDIUM_LARGE", FONT_SIZE::MEDIUM_LARGE},
                  {"MEDIUM", FONT_SIZE::MEDIUM}, {"MEDIUM_SMALL", FONT_SIZE::MEDIUM_SMALL},
                  {"SMALL", FONT_SIZE::SMALL}, {"VERY_SMALL", FONT_SIZE::VERY_SMALL})

// One language the game speaks. A font here is a family of the font list (assets/fonts.json):
// for the languages whose font ships in a resource package (`bundlePath` set), `RegularFont` and
// the two materials are filled in while the language is current and empty otherwise.
struct LanguageInfo {
    std::string Name;                 // language code: "EN", "AR", ...
    std::string nativeName;           // the language's name in itself, for the language list
    std::string bundlePath;           // resource package in the packaged assets folder
    std::string fontPath;             // name of the font inside it (looked up in lower case)
    std::string outlineMaterialPath;  // name of the outline material inside it (lower case)
    std::string RegularFont;
    std::shared_ptr<engine::TextMaterial> RegularMaterial;
    std::shared_ptr<engine::TextMaterial> OutlineMaterial;
    int SuperLargeFontSize = 105;
    int VeryLargeFontSize = 85;
    int LargeFontSize = 70;
    int LargeMediumFontSize = 60;
    int MediumFontSize = 50;
    int MediumSmallFontSize = 45;
    int SmallFontSize = 40;
    int VerySmallFontSize = 35;
    engine::TextureRef languageSprite;  // flag of the language (may be absent)

    template <class V>
    void Reflect(V& v) {
        v("Name", Name);
        v("nativeName", nativeName);
        v("bundlePath", bundlePath);
        v("fontPath", fontPath);
        v("outlineMaterialPath", outlineMaterialPath);
        v("RegularFont", RegularFont);
        v("RegularMaterial", RegularMaterial);
        v("OutlineMaterial", OutlineMaterial);
        v("SuperLargeFontSize", SuperLargeFontSize);
        v("VeryLargeFontSize", VeryLargeFontSize);
        v("LargeFontSize", LargeFontSize);
        v("LargeMediumFontSize", LargeMediumFontSize);
        v("MediumFontSize", MediumFontSize);
        v("MediumSmallFontSize", MediumSmallFontSize);
        v("SmallFontSize", SmallFontSize);
        v("VerySmallFontSize", VerySmallFontSize);
        v("languageSprite", languageSprite);
    }

    bool UsesFontPackage() const { return !bundlePath.empty(); }
    // The size field of a size class; MEDIUM for any value outside the enumeration.
    int GetSize(FONT_SIZE size) const;
};

// Raised by GetLanguageInfo for a code the data does not list.
class UnsupportedLanguage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The languages of the game, as data (assets/Settings/LanguageData.json).
class LanguageData : public engine::DataAsset {
  public:
    std::vector<LanguageInfo> infos;

    template <class V>
    void Reflect(V& v) {
        v("infos", infos);
    }

    // The first record named language; throws UnsupportedLanguage
    // ("Language {0} has not supported yet") when there is none.
    LanguageInfo& GetLanguageInfo(const std::string& language);
};

}  // namespace BoltfallGame
