/*
 * Looks up language records by code and turns a size class into the point where a record stores
 * that size.
 */
#include "src/app/LanguageData.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_ASSET(LanguageData, "LanguageData");

// MEDIUM shares its branch with default, so a number read from data that matches no size class
// still gets a usable size.
int LanguageInfo::GetSize(FONT_SIZE size) const {
    switch (size) {
        case FONT_SIZE::SUPER_LARGE:
            return SuperLargeFontSize;
        case FONT_SIZE::VERY_LARGE:
            return VeryLargeFontSize;
        case FONT_SIZE::LARGE:
            return LargeFontSize;
        case FONT_SIZE::MEDIUM_LARGE:
            return LargeMediumFontSize;
        case FONT_SIZE::MEDIUM_SMALL:
            return MediumSmallFontSize;
        case FONT_SIZE::SMALL:
            return SmallFontSize;
        case FONT_SIZE::VERY_SMALL:
            return VerySmallFontSize;
        case FONT_SIZE::MEDIUM:
        default:
            return MediumFontSize;
    }
}

// The match is exact, case included: "en" does not find "EN". The reference points into infos, so
// adding or removing records can invalidate it while a caller still holds it.
LanguageInfo& LanguageData::GetLanguageInfo(const std::string& language) {
    for (auto& info : infos)
        if (info.Name == language) return info;
    throw UnsupportedLanguage("Language " + language + " has not supported yet");
}

}  // namespace BoltfallGame
