/*
 * Chooses the current language, loads its texts and font, and answers text lookups from one static
 * table. Initialize and LoadLanguage settle on a record and start LoadRoutine, which waits for the
 * font package and then the text file. Each load carries a generation number, so one overtaken by
 * a newer load leaves the font and table alone. CleanCurrentLanguage must run before the current
 * record is replaced, because it empties the font fields of the record being left.
 */
#include "src/app/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonInput.h"
#include "engine/core/World.h"
#include "engine/storage/AssetPackage.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"
#include "src/core/Utils.h"

namespace BoltfallGame {

using Zandor::Logger;

ENGINE_REGISTER_COMPONENT(Localization, "Localization");

namespace {

// White space as a text file may hold it: ASCII blanks, the no-break and the ideographic space.
bool IsBlank(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The range from tab to carriage return lets an empty line of a CRLF file, which still
        // holds its "\r", count as blank.
        if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
        if (s.substr(i, 2) == "\xC2\xA0") {
            ++i;
            continue;
        }
        if (s.substr(i, 3) == "\xE3\x80\x80") {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

std::string Lower(std::string s) {
    // The unsigned char matters: std::tolower is undefined for the negative values that bytes
    // above 127 can have as plain char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// At most this much of a faulty line goes into the log.
std::string Excerpt(std::string_view line) {
    constexpr std::size_t kMax = 120;
    return line.size() <= kMax ? std::string(line) : std::string(line.substr(0, kMax)) + "...";
}

}  // namespace

// Static, so GetTextWithID works without an instance, and built on first use, so start-up order
// does not matter.
std::unordered_map<std::string, std::string>& Localization::contents() {
    static std::unordered_map<std::string, std::string> table;
    return table;
}

void Localization::ClearContents() {
    contents().clear();
}

std::size_t Localization::ContentCount() {
    return contents().size();
}

// Reads lines of the form id|text, ignoring whatever follows a second bar. "play|Go\nnow|note",
// with the backslash and n typed out, stores "Go", a line break and "now" under "play". It adds to
// table without clearing it.
void Localization::ParseContents(std::string_view text, std::unordered_map<std::string, std::string>& table) {
    bool capReported = false;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // After a last line without a newline, pos becomes size + 1, which ends the loop; plain
        // size would give one more, empty pass.
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (IsBlank(line)) continue;
        if (line.size() > MAX_LINE_BYTES) {
            Logger::Error(Excerpt(line) + "-the line is longer than " + std::to_string(MAX_LINE_BYTES) +
                              " bytes and was left out",
                          TAG);
            continue;
        }
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            Logger::Error(Excerpt(line) + "-the line has no text field (no \"|\") and was left out", TAG);
            continue;
        }
        if (table.size() >= MAX_ENTRIES) {
            // Reported once, as a file far over the limit would otherwise log each further line.
            if (!capReported)
                Logger::Error("more than " + std::to_string(MAX_ENTRIES) + " texts; the rest were left out",
                              TAG);
            capReported = true;
            continue;
        }
        std::string id(line.substr(0, bar));
        if (table.count(id)) continue;  // the first line of an id wins
        const std::size_t next = line.find('|', bar + 1);
        // In "play|Go|note" the bars are at 4 and 7, so the field has 7 - 4 - 1 = 2 characters.
        const std::string_view field =
            line.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1);
        std::string value;
        value.reserve(field.size());
        for (std::size_t i = 0; i < field.size(); ++i) {
            // Other backslashes, including one at the end of the field, are kept as they stand.
            if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
                value += '\n';
                ++i;
            } else {
                value += field[i];
            }
        }
        table.emplace(std::move(id), std::move(value));
    }
}

// An unknown id comes back as its own text, so a gap in a translation shows on screen as the id.
// Arabic is shaped at each lookup; the table keeps the text as it was read.
std::string Localization::GetTextWithID(const std::string& id) {
    const auto& table = contents();
    const auto it = table.find(id);
    if (it == table.end()) return id;
    const Localization* self = Instance();
    if (self && self->curLanguage == "AR") return engine::ArabicShaper::Shape(it->second);
    return it->second;
}

// "pt_BR.UTF-8" is cut at the underscore to "pt" and gives "PT". Regions are dropped, and a locale
// not in the table, such as "C", gives DEFAULT_LANGUAGE.
std::string Localization::LanguageFromLocale(std::string_view locale) {
    const std::size_t cut = locale.find_first_of("_-.@");
    const std::string language = Lower(std::string(locale.substr(0, cut)));
    static const std::pair<const char*, const char*> kCodes[] = {
        {"ar", "AR"}, {"zh", "ZH"}, {"fr", "FR"}, {"de", "DE"}, {"ja", "JA"},
        {"ko", "KO"}, {"pt", "PT"}, {"ru", "RU"}, {"es", "ES"}, {"vi", "VI"},
    };
    for (const auto& [posix, code] : kCodes)
        if (language == posix) return code;
    return DEFAULT_LANGUAGE;
}

std::string Localization::GetSystemLanguage() {
    // The precedence of the C library: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset. The first one with a value decides, even when
        // its locale only maps to the default.
        if (value && *value) return LanguageFromLocale(value);
    }
    return DEFAULT_LANGUAGE;
}

// Replaces {n} with args[n] and halves doubled braces: "{0}/{1} {{x}}" with "3" and "5" gives "3/5
// {x}". A placeholder with no matching argument is copied unchanged, and inserted arguments are
// not scanned again.
std::string Localization::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i + 1);
            // Allows one to three digits, so std::stoi gets at most 999 and cannot overflow; "{}"
            // fails the test and stays as text.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                const std::string_view digits = format.substr(i + 1, close - i - 1);
                if (std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; })) {
                    const std::size_t index = static_cast<std::size_t>(std::stoi(std::string(digits)));
                    if (index < args.size()) {
                        out += args[index];
                        // Moves to the closing brace, which the loop's own increment then passes.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

void Localization::Initialize() {
    const std::string language = Zandor::OfflineData::ContainsKey(LANGUAGE_KEY)
                                     ? Zandor::OfflineData::GetString(LANGUAGE_KEY)
                                     : GetSystemLanguage();
    curLanguage = language;
    // The load has to be forced: curLanguage already equals language, and LoadLanguage would
    // otherwise return without loading.
    LoadLanguage(language, true, nullptr);
}

// callbackDone runs on every path, failed ones included. The early returns call it before this
// method returns, while a started load calls it at the end of LoadRoutine.
void Localization::LoadLanguage(const std::string& requested, bool forceLoad,
                                std::function<void()> callbackDone) {
    if (requested == curLanguage && !forceLoad) {
        if (callbackDone) callbackDone();
        return;
    }
    if (!languageData) {
        Logger::Error("no language data is set; the texts stay as they are", TAG);
        if (callbackDone) callbackDone();
        return;
    }
    CleanCurrentLanguage();
    std::string language = requested;
    LanguageInfo* info = nullptr;
    try {
        info = &languageData->GetLanguageInfo(language);
    } catch (const UnsupportedLanguage& e) {
        Logger::Error(e.what(), TAG);
        // The default replaces a code the data does not list, and is what gets saved below, so the
        // next start does not ask for the unlisted code again.
        language = DEFAULT_LANGUAGE;
        try {
            info = &languageData->GetLanguageInfo(language);
        } catch (const UnsupportedLanguage& again) {
            Logger::Error(again.what(), TAG);
            if (callbackDone) callbackDone();
            return;
        }
    }
    curLanguage = language;
    curLanguageInfo = info;
    Zandor::OfflineData::SetString(LANGUAGE_KEY, language);
    // Raising loadGeneration outdates loads still waiting: if load 1 resumes after load 2 has
    // started, 1 no longer equals 2 and its results are dropped.
    StartRoutine(LoadRoutine(language, info, std::move(callbackDone), ++loadGeneration));
}

// The string and callback are taken by value because the routine outlives the call that started
// it. info points into languageData's list, which must not be resized while a load runs.
engine::Routine Localization::LoadRoutine(std::string language, LanguageInfo* info,
                                          std::function<void()> callbackDone, std::uint64_t generation) {
    ++loadsRunning;
    if (info->UsesFontPackage()) {
        std::shared_ptr<engine::AssetPackage> opened;
        co_await Zandor::Utils::GetPackagedAssetPackage(
            info->bundlePath,
            [&opened](std::shared_ptr<engine::AssetPackage> package) { opened = std::move(package); });
        // A newer load has made another language current meanwhile: this package is not needed.
        if (opened && generation == loadGeneration) TakeFontPackage(std::move(opened), *info);
    }
    std::string text;
    co_await Zandor::Utils::GetPackagedAssetText("Localizations/" + language + ".txt",
                                                 [&text](const std::string& t) { text = t; });
    if (generation == loadGeneration) {
        // An empty result leaves the previous table in place, so labels keep showing those texts
        // rather than bare ids.
        if (text.empty()) {
            Logger::Warning("Cannot find language " + language, TAG);
        } else {
            contents().clear();
            ParseContents(text, contents());
            Logger::Info("Init language done", TAG);
        }
    }
    co_await engine::WaitEndOfFrame();
    --loadsRunning;
    // An overtaken load gets here too, so its caller is still told that it ended.
    if (callbackDone) callbackDone();
}

engine::FontLibrary& Localization::Fonts() {
    return world().GetOrAddSystem<engine::UiSystem>().fonts();
}

// Fills the record's font and materials from an opened package, which stays open in fontBundle
// until CleanCurrentLanguage. A missing font or outline is logged and does not stop the load.
void Localization::TakeFontPackage(std::shared_ptr<engine::AssetPackage> package, LanguageInfo& info) {
    fontBundle = std::move(package);
    const std::string fontName = Lower(info.fontPath);
    // The language name keeps two languages with the same font name apart: "AR" with "Face" gives
    // "AR:face".
    const std::string family = info.Name + ":" + fontName;
    engine::FontLibrary& fonts = Fonts();
    std::string error;
    if (fonts.HasFamily(family)) {
        // Taken from the package on an earlier visit and still alive: opening it again would only
        // reread the file and reopen every size of the family.
        info.RegularFont = family;
    } else {
        TakeFont(info, fontName, family, fonts, error);
    }
    if (!error.empty())
        Logger::Error(error + "; language " + info.Name + " is drawn with the default font", TAG);

    info.RegularMaterial = std::make_shared<engine::TextMaterial>();
    std::string materialError;
    info.OutlineMaterial =
        fontBundle->Load<engine::TextMaterial>(Lower(info.outlineMaterialPath), &materialError);
    if (!info.OutlineMaterial) {
        Logger::Error(materialError + "; language " + info.Name + " uses a plain outline", TAG);
        info.OutlineMaterial = std::make_shared<engine::TextMaterial>();
        // Labels thus get an outline material even when the package has none.
        info.OutlineMaterial->outline = true;
    }
}

// Needs fontBundle to be open. Success shows as info.RegularFont being set; otherwise it stays as
// it was and error holds the reason.
void Localization::TakeFont(LanguageInfo& info, const std::string& fontName, const std::string& family,
                            engine::FontLibrary& fonts, std::string& error) {
    // The font entry is the font file itself, or a small description of a face inside another
    // entry: {"file": "<entry>", "index": <face of a collection>}.
    engine::AssetPackage::Bytes bytes = fontBundle->LoadBytes(fontName, &error);
    int faceIndex = 0;
    // Font files start with a binary or letter signature, so a leading brace marks a description.
    if (bytes && !bytes->empty() && bytes->front() == '{') {
        const std::string description(bytes->begin(), bytes->end());
        // Dropped so that a faulty description is not handed on as font data by the check further
        // down.
        bytes = nullptr;
        const auto doc = engine::ParseJsonText(description, fontBundle->path() + ":" + fontName, &error);
        if (doc && doc->is_object() && doc->contains("file") && (*doc)["file"].is_string()) {
            if (doc->contains("index") && (*doc)["index"].is_number_integer())
                faceIndex = std::clamp((*doc)["index"].get<int>(), 0, 255);
            bytes = SharedEntry((*doc)["file"].get<std::string>(), error);
        } else if (error.empty()) {
            error = "font description '" + fontName + "' needs a \"file\"";
        }
    }
    if (bytes) {
        // The package font first, then the English font behind it for what it lacks (digits,
        // Latin words, symbols).
        std::string fallback;
        try {
            fallback = languageData->GetLanguageInfo(DEFAULT_LANGUAGE).RegularFont;
        } catch (const UnsupportedLanguage&) {
        }
        if (fallback.empty()) fallback = fonts.defaultFamily();
        // Named after the font entry, not the file it points to, so two descriptions of one
        // collection give two faces.
        const std::string face = fontBundle->path() + "#" + fontName;
        fonts.AddFace(engine::FontFaceSource{face, {}, faceIndex, bytes});
        std::vector<std::string> faces{face};
        for (const auto& behind : fonts.FacesOf(fallback))
            faces.push_back(behind.name);
        fonts.SetFamily(family, std::move(faces));
        // Opening one size proves the font usable. On failure the family is removed again, or
        // HasFamily would accept the broken one on the next visit.
        if (fonts.Get(family, 32)) {
            info.RegularFont = family;
        } else {
            error = "the font '" + fontName + "' of " + fontBundle->path() + " cannot be opened";
            fonts.RemoveFamily(family);
            fonts.RemoveFace(face);
        }
    }
}

engine::AssetPackage::Bytes Localization::SharedEntry(const std::string& entry, std::string& error) {
    // Languages whose faces share one collection file (Japanese, Chinese, Korean) share its bytes.
    const std::string key = fontBundle->path() + "#" + entry;
    // The map does not keep the bytes alive. They are reused while something else holds them and
    // read again from the package once nobody does.
    if (auto alive = sharedFiles[key].lock()) return alive;
    engine::AssetPackage::Bytes bytes = fontBundle->LoadBytes(entry, &error);
    sharedFiles[key] = bytes;
    return bytes;
}

void Localization::CleanCurrentLanguage() {
    // Languages without a package have their font named in the data itself; clearing it here would
    // lose it for later visits.
    if (!curLanguageInfo || !curLanguageInfo->UsesFontPackage()) return;
    // The package closes; the font already taken from it stays with the font library, where the
    // next visit of the language finds it again.
    if (fontBundle) {
        fontBundle->Unload();
        fontBundle.reset();
    }
    curLanguageInfo->RegularFont.clear();
    curLanguageInfo->OutlineMaterial.reset();
    curLanguageInfo->RegularMaterial.reset();
}

// The record belongs to the language data and may outlive this component, so its font fields are
// emptied before the pointer is dropped.
void Localization::OnDestroy() {
    CleanCurrentLanguage();
    curLanguageInfo = nullptr;
}

}  // namespace BoltfallGame
