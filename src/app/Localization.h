#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "src/app/LanguageData.h"
#include "src/core/SingletonComponent.h"

namespace engine {
class AssetPackage;
class FontLibrary;
}  // namespace engine

namespace BoltfallGame {

// Every text the player reads, looked up by text id in the table of the current language. The
// table comes from "Localizations/<code>.txt" of the packaged assets folder (see ParseContents for
// the file rules). Five languages draw with a font of their own read from a resource package
// while they are current; the others use the fonts named in the language data.
//
// States:
//   empty      before Initialize: every lookup answers its id
//   loading    a LoadLanguage routine runs: the language is recorded, its font package is
//              opened, then its text file replaces the table
//   ready      the table holds the current language; labels have been told by the caller
// A language change releases the old font package at once; a load started while another one
// runs wins, and the older one only calls its completion callback.
class Localization final : public Zandor::Utilities::SingletonComponent<Localization> {
  public:
    static constexpr const char* TAG = "[Localization]";
    static constexpr const char* LANGUAGE_KEY = "LANGUAGE";
    static constexpr const char* DEFAULT_LANGUAGE = "EN";
    // Caps on a text file: what lies beyond them is reported and left out.
    static constexpr std::size_t MAX_ENTRIES = 20000;
    static constexpr std::size_t MAX_LINE_BYTES = 8192;

    std::shared_ptr<LanguageData> languageData;

    template <class V>
    void Reflect(V& v) {
        v("languageData", languageData);
    }

    // Start: the stored "LANGUAGE", else the system language, loaded whatever is current.
    void Initialize();
    // Makes language current (English, logged, for a code the data does not list) and loads it;
    // callbackDone runs once the table is replaced, or at once when language is already current
    // and forceLoad is false.
    void LoadLanguage(const std::string& language, bool forceLoad,
                      std::function<void()> callbackDone = nullptr);

    // The text of id in the current language (shaped for display when it is Arabic), or id.
    static std::string GetTextWithID(const std::string& id);
    // The desktop's language (LC_ALL, else LC_MESSAGES, else LANG) as a language code.
    static std::string GetSystemLanguage();
    // The language code of a POSIX locale name ("zh_TW.UTF-8" -> "ZH"); "EN" for any other.
    static std::string LanguageFromLocale(std::string_view locale);
    // A looked-up text with "{0}", "{1}", ... replaced by the arguments (C#-style composite
    // format without alignment or format strings; "{{" and "}}" stand for braces). Placeholders
    // without an argument stay as they are.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

    // Fills table from the text of a language file: lines end at line feeds (a carriage return
    // before it stays part of the text), blank lines are skipped, "id|text|..." stores text for
    // id (later fields ignored, "\n" in the text becomes a line break), the first line of an id
    // wins, and a line without "|" is reported as "<id>-<message>" with the tag and skipped.
    static void ParseContents(std::string_view text, std::unordered_map<std::string, std::string>& table);
    // Forgets the table (a fresh start; lookups answer their ids until the next load).
    static void ClearContents();
    static std::size_t ContentCount();

    const std::string& CurrentLanguage() const { return curLanguage; }
    const LanguageInfo* CurrentLanguageInfo() const { return curLanguageInfo; }
    // A load routine is running.
    bool IsLoading() const { return loadsRunning > 0; }
    // The open font package of the current language (tests).
    const engine::AssetPackage* FontBundle() const { return fontBundle.get(); }

  protected:
    void OnDestroy() override;

  private:
    engine::Routine LoadRoutine(std::string language, LanguageInfo* info, std::function<void()> callbackDone,
                                std::uint64_t generation);
    void TakeFontPackage(std::shared_ptr<engine::AssetPackage> package, LanguageInfo& info);
    void CleanCurrentLanguage();
    engine::FontLibrary& Fonts();

    static std::unordered_map<std::string, std::string>& contents();

    std::string curLanguage;
    LanguageInfo* curLanguageInfo = nullptr;
    std::shared_ptr<engine::AssetPackage> fontBundle;
    std::string fontFace;  // the package font's face in the font library, while registered
    std::uint64_t loadGeneration = 0;
    int loadsRunning = 0;
};

}  // namespace BoltfallGame
