/*
 * Checks localisation in three layers: the parser, formatter and locale rules on strings in
 * memory, then the text files and language list of the game's assets, then a running Localization
 * component in a small world. The fixture for the last part writes its own texts, font package and
 * language list, so its loads read files that the tests control. A load finishes over world steps,
 * so the tests step until its callback has run, and the language event is dispatched after that to
 * make labels read the new table. The text table, persistent path and log echo are reached through
 * static functions and outlast a world, which is why the fixture resets them when it is destroyed.
 */
#include "src/app/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/AssetPackage.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"
#include "src/app/AutoLoadFontUI.h"
#include "src/app/AutoLoadLocalization.h"
#include "src/app/AutoLoadLocalizationUI.h"
#include "src/app/CalculatorQuestionLocalization.h"
#include "src/core/EventListener.h"
#include "src/core/OfflineData.h"
#include "tests/storage/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

namespace fs = std::filesystem;
using namespace BoltfallGame;
using engine::GameObject;
using engine::LogCapture;
using engine::World;
using Table = std::unordered_map<std::string, std::string>;

// Starts from an empty table, so a "first line wins" result comes from the given text and not from
// an earlier parse. Bad lines are not reported through the return value; a test that cares creates
// a LogCapture before the call.
Table Parse(const std::string& text) {
    Table table;
    Localization::ParseContents(text, table);
    return table;
}

// ---- the text file rules ----------------------------------------------------------------------

TEST(LocalizationFile, LinesFollowTheFileRules) {
    // One file text and one id to look up in the table parsed from it. Other entries of the same
    // file are not examined by the case.
    struct Case {
        const char* what;
        std::string file;
        std::string id;
        std::optional<std::string> text;  // nullopt: the id has no entry
    };
    // C++ escapes are resolved before the parser runs: "\\n" reaches it as a backslash and an n,
    // which it turns into a line break, while "\n" is a real line end. Lines end at the line feed
    // alone, so in the CRLF case A keeps the text "crlf\r". A line of nothing but white space,
    // "\t\r" included, gives no entry and needs no bar.
    const std::vector<Case> cases = {
        {"id and text", "UI_LEVEL|LEVEL {0}", "UI_LEVEL", "LEVEL {0}"},
        {"backslash-n is a line break", "A|first\\nsecond", "A", "first\nsecond"},
        {"fields after the text are ignored", "A|x|y", "A", "x"},
        {"the first of two lines wins", "A|one\nA|two", "A", "one"},
        {"a carriage return stays in the text", "A|crlf\r\nB|next\r\n", "A", "crlf\r"},
        {"blank and white-space lines are skipped", "\n   \n\t\r\nA|after", "A", "after"},
        {"an empty text is stored", "A|", "A", ""},
        {"an id may be empty", "|nameless", "", "nameless"},
        {"a lone backslash stays", "A|back\\slash\\", "A", "back\\slash\\"},
        {"UTF-8 passes unchanged", "A|Paramètres 設定 مرحبا", "A", "Paramètres 設定 مرحبا"},
        {"a line without a bar is skipped", "NOBAR\nA|kept", "NOBAR", std::nullopt},
        {"the last line needs no line feed", "A|x\nB|last", "B", "last"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const Table table = Parse(c.file);
        const auto it = table.find(c.id);
        // An empty text and a missing entry are different results: "A|" must be found with the
        // text "", while NOBAR must not be found. The ASSERT also keeps the end iterator from
        // being dereferenced.
        if (c.text) {
            ASSERT_NE(it, table.end()) << c.what;
            EXPECT_EQ(it->second, *c.text) << c.what;
        } else {
            EXPECT_EQ(it, table.end()) << c.what;
        }
    }
}

// The bad line stands between two good ones, so a table of two entries shows that parsing
// continues after the report.
TEST(LocalizationFile, ALineWithoutABarIsReportedWithItsIdAndSkipped) {
    LogCapture log;
    const Table table = Parse("GOOD|yes\nBROKEN LINE\nALSO|fine");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("[Localization]")) << log.Text();
    // Without a bar there is nothing to end the id, so the whole line is printed as the id.
    // Including the dash that follows it checks that the line is not cut short.
    EXPECT_TRUE(log.Contains("BROKEN LINE-")) << log.Text();
}

TEST(LocalizationFile, OversizedLinesAndTablesAreCutWithAReport) {
    LogCapture log;
    std::string file = "LONG|" + std::string(Localization::MAX_LINE_BYTES, 'x') + "\nSHORT|ok\n";
    // SHORT already takes one place, so K0 to K(MAX_ENTRIES - 2) fill the table and the last 11
    // lines find it full. Those 11 refusals must give one report together, or a huge file would
    // flood the log.
    for (std::size_t i = 0; i < Localization::MAX_ENTRIES + 10; ++i)
        file += "K" + std::to_string(i) + "|v\n";
    const Table table = Parse(file);
    EXPECT_EQ(table.count("LONG"), 0u);
    EXPECT_EQ(table.at("SHORT"), "ok");
    EXPECT_EQ(table.size(), Localization::MAX_ENTRIES);
    EXPECT_EQ(log.Errors(), 2) << log.Text();  // the long line, and the cap once
}

TEST(LocalizationFormat, PlaceholdersAreFilledLikeACompositeFormat) {
    const std::vector<std::string> args = {"7", "x"};
    EXPECT_EQ(Localization::Format("LEVEL {0}", args), "LEVEL 7");
    EXPECT_EQ(Localization::Format("{1}{0}{1}", args), "x7x");
    // Doubled braces stand for literal ones, so the first {0} is kept and the second becomes 7.
    EXPECT_EQ(Localization::Format("{{0}} is {0}", args), "{0} is 7");
    // What cannot be filled stays as written: {2} has no argument in a list of two, {a} is not a
    // number and the last brace is not closed. A faulty text therefore still shows something and
    // does not fail.
    EXPECT_EQ(Localization::Format("{2} {a} {", args), "{2} {a} {");
    // Whole values lose their fraction, so 3.f gives "3", and negative zero loses its sign, which
    // ordinary float printing would keep as "-0".
    EXPECT_EQ(CalculatorQuestionLocalization::FormatNumber(2.5f), "2.5");
    EXPECT_EQ(CalculatorQuestionLocalization::FormatNumber(3.f), "3");
    EXPECT_EQ(CalculatorQuestionLocalization::FormatNumber(-0.f), "0");
}

TEST(LocalizationSystemLanguage, LocaleNamesGiveTheirLanguageCode) {
    // The part before the underscore, dot or at sign decides, so zh_TW, zh_CN and zh_HK share ZH.
    // A language the game lacks, such as it_IT, gives EN, and so do C, POSIX and an empty name.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"zh_TW.UTF-8", "ZH"},
        {"zh_CN.UTF-8", "ZH"},
        {"zh_HK", "ZH"},
        {"it_IT.UTF-8", "EN"},
        {"ar_EG.UTF-8", "AR"},
        {"pt_BR", "PT"},
        {"de_DE@euro", "DE"},
        {"vi", "VI"},
        {"ja_JP.eucJP", "JA"},
        {"ko_KR.UTF-8", "KO"},
        {"ru_RU.UTF-8", "RU"},
        {"es_MX", "ES"},
        {"fr_CA.UTF-8", "FR"},
        {"en_GB.UTF-8", "EN"},
        {"C", "EN"},
        {"POSIX", "EN"},
        {"", "EN"},
        {"C.UTF-8", "EN"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(Localization::LanguageFromLocale(locale), code) << locale;
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
  public:
    // Saves the old value before changing it, as a copy, because setenv may invalidate the pointer
    // getenv returned. An unset variable is kept as nullopt, so that it can be told from one set
    // to an empty string and is unset again later. A null value unsets the variable.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores from the newest entry to the oldest, which matters when one name is set more than
    // once. Setting LC_ALL to null, zh_TW and it_IT saves the original, nullopt and zh_TW; going
    // backwards ends on the original, while going forwards would end on zh_TW.
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    // Holds one entry for each call of Set and not for each name, oldest first.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(LocalizationSystemLanguage, LcAllOverridesLcMessagesWhichOverridesLang) {
    ScopedEnv env;
    // The two stronger variables are removed first, since a value inherited from the machine would
    // hide LANG. The steps below then go from the weakest variable to the strongest.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(Localization::GetSystemLanguage(), "JA");
    env.Set("LC_MESSAGES", "ko_KR.UTF-8");
    EXPECT_EQ(Localization::GetSystemLanguage(), "KO");
    env.Set("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(Localization::GetSystemLanguage(), "ZH");
    // The strongest variable decides even when its language is not supported: the result is EN and
    // does not fall through to the ko_KR still set in LC_MESSAGES.
    env.Set("LC_ALL", "it_IT.UTF-8");
    EXPECT_EQ(Localization::GetSystemLanguage(), "EN");
}

// ---- the shipped texts and languages ---------------------------------------------------------

const std::vector<std::string> kCodes = {"EN", "AR", "ZH", "FR", "DE", "JA", "KO", "PT", "RU", "ES", "VI"};

// Binary mode passes the bytes on as stored, carriage returns included. A file that cannot be
// opened gives an empty string, so the caller notices it as missing ids.
std::string ReadShipped(const std::string& code) {
    std::ifstream in(std::string(BOLTFALL_ASSETS_DIR) + "/Packaged/Localizations/" + code + ".txt",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// English is the reference, so an id added to its file fails this test until the other ten
// languages have it too.
TEST(ShippedLocalization, EveryLanguageHasEveryTextOfEnglishAndParsesCleanly) {
    const Table english = Parse(ReadShipped("EN"));
    // Guards the loops below: an unreadable English file would parse to an empty table, and
    // comparing against that would pass without checking a text.
    ASSERT_GT(english.size(), 100u);
    // The phrase ids must run from 1 to 68 without a gap.
    for (int n = 1; n <= 68; ++n)
        EXPECT_EQ(english.count("ENDING_PHRASE_" + std::to_string(n)), 1u) << n;
    for (const auto& code : kCodes) {
        // A new capture for each language ties the error count to one file. English is in the list
        // as well, so its own file is also checked for reports and empty texts.
        LogCapture log;
        const Table table = Parse(ReadShipped(code));
        EXPECT_EQ(log.Errors(), 0) << code << ": " << log.Text();
        for (const auto& [id, text] : english) {
            const auto it = table.find(id);
            ASSERT_NE(it, table.end()) << code << " lacks " << id;
            EXPECT_FALSE(it->second.empty()) << code << " " << id;
            // A placeholder of the English text must be in every translation.
            for (const char* placeholder : {"{0}", "{1}"}) {
                // A translation that drops the placeholder would lose the number from the sentence
                // on screen. The position may differ, since word order differs between languages.
                if (text.find(placeholder) != std::string::npos) {
                    EXPECT_NE(it->second.find(placeholder), std::string::npos) << code << " " << id;
                }
            }
        }
    }
}

TEST(ShippedLocalization, TheElevenLanguagesAndTheirFontPackagesAreThere) {
    engine::Log::SetEcho(false);
    World world(World::Options{BOLTFALL_ASSETS_DIR, 1, false});
    auto data = world.assets().Load<LanguageData>("Settings/LanguageData");
    ASSERT_NE(data, nullptr);
    std::vector<std::string> names;
    for (const auto& info : data->infos)
        names.push_back(info.Name);
    // Compares the order as well as the names, so the language list must follow the sequence of
    // kCodes.
    EXPECT_EQ(names, kCodes);
    for (const char* code : {"JA", "ZH", "KO", "RU", "AR"}) {
        const LanguageInfo& info = data->GetLanguageInfo(code);
        ASSERT_TRUE(info.UsesFontPackage()) << code;
        std::string error;
        const auto package =
            engine::AssetPackage::Open(engine::Paths::ResolvePackaged(info.bundlePath), &error);
        ASSERT_NE(package, nullptr) << code << ": " << error;
        // Package entries go by lower-case names while fontPath may contain capitals, so the path
        // is lowered before the lookup.
        std::string lower = info.fontPath;
        // tolower is defined for unsigned char values and EOF; without the inner cast a byte above
        // 127 could arrive as a negative number.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(package->Contains(lower)) << code;
    }
    // A code outside the list throws and does not return a substitute entry, so falling back to
    // English is left to the caller.
    EXPECT_THROW(data->GetLanguageInfo("IT"), UnsupportedLanguage);
    engine::Log::SetEcho(true);
}

// ---- a running localisation over a small packaged folder ------------------------------------

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A world whose assets folder holds the text files and the font package written below, with a
// localisation, an event listener and a canvas for labels.
class LocalizationStage : public ::testing::Test {
  protected:
    // The persistent path is set before a world exists, so stored values such as LANGUAGE go to
    // this test's temporary folder. Texts and package are written before the world is built over
    // the assets folder.
    LocalizationStage() {
        engine::Log::SetEcho(false);
        engine::Paths::SetPersistentDataPath(data_.path().string());
        fs::create_directories(assets_.path() / "Packaged" / "Localizations");
        fs::create_directories(assets_.path() / "Packaged" / "Fonts");
        fs::copy_file(std::string(BOLTFALL_ASSETS_DIR) + "/fonts.json", assets_.path() / "fonts.json");
        // The tables differ on purpose. UI_BLANK has three spaces as its text, for the label that
        // must keep its design text, and FR orders CALC differently so that a switch is visible.
        WriteText("EN", "UI_HELLO|Hello\nUI_SETTINGS|Settings\nCALC|{0} + {1} = ?\nUI_BLANK|   \n");
        WriteText("FR", "UI_HELLO|Bonjour\nUI_SETTINGS|Paramètres\nCALC|{0} plus {1} ?\n");
        WriteText("AR", "UI_HELLO|مرحبا بك\nUI_LEVEL|المستوى {0}\n");
        WriteText("XX", "UI_HELLO|Hallo XX\n");
        WritePackage();

        languages_ = std::make_shared<LanguageData>();
        // The returned reference holds until the next add, because push_back may move the vector's
        // elements. The fields of one language must therefore be filled in before another language
        // is added.
        auto add = [&](const char* code) -> LanguageInfo& {
            languages_->infos.push_back(LanguageInfo{});
            languages_->infos.back().Name = code;
            return languages_->infos.back();
        };
        // The outline material turns the outline on but sets neither width nor colour. Those stay
        // with the label, which the package font test relies on when it returns to English.
        auto& en = add("EN");
        en.RegularFont = "Bold";
        en.RegularMaterial = std::make_shared<engine::TextMaterial>();
        en.OutlineMaterial = std::make_shared<engine::TextMaterial>();
        en.OutlineMaterial->outline = true;
        add("FR");
        add("AR");
        add("DE");  // listed, but without a text file
        // XX takes its font from the package written above and names no RegularFont. The size 77
        // differs from the 70 seen under English, so a label shows which language sized it.
        auto& xx = add("XX");
        xx.bundlePath = "Fonts/T.pack";
        xx.fontPath = "TestFont";
        xx.outlineMaterialPath = "TestFont Outline";
        xx.LargeFontSize = 77;
        auto& yy = add("YY");  // a package that is not there
        yy.bundlePath = "Fonts/Missing.pack";
        yy.fontPath = "TestFont";

        World::Options o;
        o.assetsDir = assets_.path().string();
        o.loadSettings = false;
        world_ = std::make_unique<World>(o);
        world_->GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
        listener_ = world_->CreateObject("EventListener")->AddComponent<Zandor::EventListener>();
        localization_ = world_->CreateObject("Localization")->AddComponent<Localization>();
        // Must be set before a test calls LoadLanguage or Initialize, since language codes are
        // looked up in this list.
        localization_->languageData = languages_;
        canvas_ = world_->CreateObject("Canvas");
        canvas_->AddComponent<engine::Canvas>();
    }
    // The world goes first, so its components are destroyed while the table and preferences are
    // still there. Clearing the table keeps this test's texts from answering lookups in the next
    // one. The preferences are closed before the path is reset and before the temporary folders
    // are destroyed.
    ~LocalizationStage() override {
        world_.reset();
        Localization::ClearContents();
        engine::Preferences::CloseDefault();
        engine::Paths::SetPersistentDataPath("");
        engine::Log::SetEcho(true);
    }

    // Replaces an existing file, so a test can change a language on disk after loading it. The
    // temporary stream closes at the end of the statement, and a load started afterwards reads the
    // complete text.
    void WriteText(const std::string& code, const std::string& text) {
        std::ofstream(assets_.path() / "Packaged" / "Localizations" / (code + ".txt"), std::ios::binary)
            << text;
    }
    // A separate void function because ASSERT macros return from the function they are in, which a
    // constructor does not allow.
    void WritePackage() {
        std::ifstream font(kFontFile, std::ios::binary);
        ASSERT_TRUE(font) << kFontFile;
        const std::vector<std::uint8_t> fontBytes{std::istreambuf_iterator<char>(font), {}};
        // With keepLabelOutlineColor false the material's colour replaces the label's, and its
        // width of 6 differs from the 3 that the test label starts with.
        const std::string outline =
            R"({"type": "TextMaterial", "outline": true, "outlineWidth": 6, "outlineColor": "#112233",)"
            R"( "keepLabelOutlineColor": false})";
        std::string error;
        ASSERT_TRUE(engine::AssetPackage::Write(
            (assets_.path() / "Packaged" / "Fonts" / "T.pack").string(),
            {{"testfont", fontBytes},
             {"testfont outline", std::vector<std::uint8_t>(outline.begin(), outline.end())}},
            &error))
            << error;
    }

    // Loads a language and steps until its completion callback ran.
    void Load(const std::string& code, bool force = false) {
        bool done = false;
        // The callback can run inside this call, when the language is already current and not
        // forced, or during a later step. Waiting on the flag covers both.
        localization_->LoadLanguage(code, force, [&] { done = true; });
        ASSERT_TRUE(engine::test::StepUntil(*world_, [&] { return done; })) << code;
    }
    // Loads a language and tells the labels, as the language list does.
    void Switch(const std::string& code) {
        // Labels read the table when the event arrives, so dispatching before the load has
        // finished would give them the old texts.
        Load(code);
        listener_->DispatchLanguageChanged();
    }

    // Label objects are built inactive and then shown, as a template instance is: the components
    // see their fields on activation.
    GameObject* LabelObject(const char* name, const char* id, bool upper = false) {
        GameObject* o = world_->CreateObject(name, &canvas_->transform());
        o->SetActive(false);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {800, 120};
        auto* label = o->AddComponent<engine::TextLabel>();
        // Stays visible if the component decides to leave the text alone, which tells that case
        // from an empty text.
        label->text = "design text";
        auto* auto_ = o->AddComponent<AutoLoadLocalizationUI>();
        auto_->String_ID = id;
        auto_->isUpperCase = upper;
        o->SetActive(true);
        return o;
    }
    static std::string TextOf(GameObject* o) { return o->GetComponent<engine::TextLabel>()->text; }
    engine::FontLibrary& Fonts() { return world_->GetOrAddSystem<engine::UiSystem>().fonts(); }
    // Renders one frame off screen so that the label goes through drawing before a test reads
    // fontMissing().
    void Draw() {
        engine::Image image;
        ASSERT_TRUE(world_->GetOrAddSystem<engine::RenderSystem>().RenderToImage(*world_, image));
    }

    // Declared first, so the folders are destroyed after the other members.
    TempDir data_, assets_;
    std::shared_ptr<LanguageData> languages_;
    std::unique_ptr<World> world_;
    // This pointer and the two below refer to objects the world owns and dangle once world_ is
    // reset.
    Zandor::EventListener* listener_ = nullptr;
    Localization* localization_ = nullptr;
    GameObject* canvas_ = nullptr;
};

TEST_F(LocalizationStage, LookupsAnswerTheirIdUntilATextIsLoadedForIt) {
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "UI_HELLO");
    Load("EN", true);
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Hello");
    EXPECT_EQ(Localization::GetTextWithID("UI_NOT_THERE"), "UI_NOT_THERE");
    EXPECT_EQ(localization_->CurrentLanguage(), "EN");
    // Loading also stores the code, which is where Initialize finds it at the next start.
    EXPECT_EQ(Zandor::OfflineData::GetString("LANGUAGE"), "EN");
}

TEST_F(LocalizationStage, StartTakesTheStoredLanguageElseTheDesktopsOne) {
    ScopedEnv env;
    // Nothing is stored yet in this test's own folder, so the locale decides the first start.
    env.Set("LC_ALL", "fr_FR.UTF-8");
    localization_->Initialize();
    ASSERT_TRUE(engine::test::StepUntil(*world_, [&] { return !localization_->IsLoading(); }));
    EXPECT_EQ(localization_->CurrentLanguage(), "FR");
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Bonjour");

    // LC_ALL still asks for French here, so ending on English shows that the stored language
    // outranks the locale.
    Zandor::OfflineData::SetString("LANGUAGE", "EN");
    localization_->Initialize();
    ASSERT_TRUE(engine::test::StepUntil(*world_, [&] { return !localization_->IsLoading(); }));
    EXPECT_EQ(localization_->CurrentLanguage(), "EN");
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Hello");
}

TEST_F(LocalizationStage, AnUnknownStoredLanguageIsReportedAndEnglishLoadedAndStored) {
    // IT is not in the stage's language list. The stored value must be replaced along with the
    // fallback, or each later start would meet the same unknown code.
    Zandor::OfflineData::SetString("LANGUAGE", "IT");
    LogCapture log;
    localization_->Initialize();
    ASSERT_TRUE(engine::test::StepUntil(*world_, [&] { return !localization_->IsLoading(); }));
    EXPECT_TRUE(log.Contains("[Localization]Language IT has not supported yet")) << log.Text();
    EXPECT_EQ(localization_->CurrentLanguage(), "EN");
    EXPECT_EQ(Zandor::OfflineData::GetString("LANGUAGE"), "EN");
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Hello");
}

TEST_F(LocalizationStage, ChoosingTheCurrentLanguageAgainOnlyCallsTheCallback) {
    Load("EN", true);
    // Makes a hidden reload visible: if the file were read again, the lookup would give "Changed
    // on disk".
    WriteText("EN", "UI_HELLO|Changed on disk\n");
    bool called = false;
    localization_->LoadLanguage("EN", false, [&] { called = true; });
    EXPECT_TRUE(called);  // at once, inside the call
    EXPECT_FALSE(localization_->IsLoading());
    // Gives a load that was wrongly started a step to make progress before the text is checked.
    world_->Step();
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Hello");
}

// DE is listed but has no text file. It becomes the current language all the same, while lookups
// go on answering from the French table and do not fall back to bare ids.
TEST_F(LocalizationStage, ALanguageWithoutItsFileKeepsThePreviousTable) {
    Load("FR");
    Load("DE");
    EXPECT_EQ(localization_->CurrentLanguage(), "DE");
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Bonjour");
}

TEST_F(LocalizationStage, ALaterLoadWinsOverOneStillRunning) {
    int callbacks = 0;
    localization_->LoadLanguage("FR", false, [&] { ++callbacks; });
    // No step lies between the two calls, so the French load has not finished. Its callback must
    // still run, or a caller waiting for it would wait forever, but its texts must not replace the
    // English ones.
    localization_->LoadLanguage("EN", false, [&] { ++callbacks; });
    ASSERT_TRUE(engine::test::StepUntil(*world_, [&] { return callbacks == 2; }));
    EXPECT_EQ(localization_->CurrentLanguage(), "EN");
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Hello");
}

TEST_F(LocalizationStage, ArabicTextsAreShapedRightToLeftUntilTheLanguageChanges) {
    Load("AR");
    // Lookups return text that is already shaped, so it must not be shaped a second time before it
    // is drawn.
    const std::string shaped = Localization::GetTextWithID("UI_HELLO");
    EXPECT_EQ(shaped, engine::ArabicShaper::Shape("مرحبا بك"));
    // Displayable form: presentation forms in visual order, so the first letter of the
    // sentence (meem, initial form U+FEE3) is drawn last, at the right end.
    const std::u32string visual = engine::DecodeUtf8(shaped);
    ASSERT_FALSE(visual.empty());
    EXPECT_EQ(visual.back(), U'\uFEE3');
    // A placeholder survives shaping, so a number can still be put in.
    EXPECT_NE(Localization::Format(Localization::GetTextWithID("UI_LEVEL"), {"12"}).find("12"),
              std::string::npos);
    Load("EN");
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Hello");
}

TEST_F(LocalizationStage, SwitchingLanguageUpdatesEveryLabelShownOrNot) {
    Load("EN", true);
    GameObject* hello = LabelObject("Hello", "UI_HELLO");
    GameObject* upper = LabelObject("Upper", "UI_SETTINGS", true);
    GameObject* missing = LabelObject("Missing", "UI_NO_SUCH_TEXT");
    GameObject* blank = LabelObject("Blank", "UI_BLANK");
    GameObject* hidden = LabelObject("Hidden", "UI_HELLO");
    // The board is a world text and not a canvas label. It is built inactive like the labels, so
    // that the component finds its id and numbers set on activation.
    GameObject* board = world_->CreateObject("Board");
    board->SetActive(false);
    auto* boardText = board->AddComponent<engine::WorldText>();
    auto* question = board->AddComponent<CalculatorQuestionLocalization>();
    question->String_ID = "CALC";
    question->result = 2.5f;
    question->steps = 3;
    board->SetActive(true);
    world_->Step();  // first frame: the labels subscribe
    // Hidden after the first frame, so this label has already subscribed when the language
    // changes.
    hidden->SetActive(false);

    EXPECT_EQ(TextOf(hello), "Hello");
    EXPECT_EQ(TextOf(upper), "SETTINGS");
    EXPECT_EQ(TextOf(missing), "UI_NO_SUCH_TEXT");  // the id is shown
    EXPECT_EQ(TextOf(blank), "design text");        // a blank text keeps what was there
    // The result fills {0} and the steps fill {1}.
    EXPECT_EQ(boardText->text, "2.5 + 3 = ?");

    Switch("FR");
    EXPECT_EQ(TextOf(hello), "Bonjour");
    // Upper-casing must reach beyond ASCII: the è of the French text becomes È.
    EXPECT_EQ(TextOf(upper), "PARAMÈTRES");
    EXPECT_EQ(boardText->text, "2.5 plus 3 ?");
    hidden->SetActive(true);
    EXPECT_EQ(TextOf(hidden), "Bonjour");

    Switch("AR");
    EXPECT_EQ(TextOf(hello), engine::ArabicShaper::Shape("مرحبا بك"));

    // A destroyed label leaves the notification: dispatching afterwards touches nothing freed.
    world_->Destroy(hello);
    world_->Step();
    Switch("EN");
    EXPECT_EQ(TextOf(upper), "SETTINGS");
}

TEST_F(LocalizationStage, APackageLanguageDrawsWithItsPackageFontAndReleasesIt) {
    Load("EN", true);
    GameObject* title = LabelObject("Title", "UI_HELLO");
    // LabelObject has already shown the title, so it is hidden again while the font fields are
    // set; AutoLoadFontUI then sees them on activation.
    title->SetActive(false);
    auto* titleFont = title->AddComponent<AutoLoadFontUI>();
    titleFont->IsOutlineText = true;
    titleFont->fontSize = FONT_SIZE::LARGE;
    auto* label = title->GetComponent<engine::TextLabel>();
    // The design outline, 3 wide and orange, is the state that has to return after the package
    // material has overridden it.
    label->outlineWidth = 3;
    label->outlineColor = engine::Color(1, 0.5f, 0);
    title->SetActive(true);
    world_->Step();
    EXPECT_EQ(label->font, "Bold");
    EXPECT_TRUE(label->outline);
    EXPECT_EQ(label->fontSize, 70);

    LogCapture log;
    Switch("XX");
    const LanguageInfo* info = localization_->CurrentLanguageInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(localization_->FontBundle(), nullptr);
    // XX was listed without a font name. Loading the package registers a family and writes its
    // name into the language's entry, where labels pick it up.
    EXPECT_FALSE(info->RegularFont.empty());
    EXPECT_TRUE(Fonts().HasFamily(info->RegularFont));
    // The package font comes first, the English font's faces behind it.
    const auto faces = Fonts().FacesOf(info->RegularFont);
    ASSERT_GE(faces.size(), 2u);
    EXPECT_NE(faces[0].data, nullptr);
    EXPECT_EQ(faces[1].name, Fonts().FacesOf("Bold").at(0).name);
    EXPECT_EQ(label->font, info->RegularFont);
    EXPECT_EQ(label->fontSize, 77);
    EXPECT_TRUE(label->outline);
    EXPECT_EQ(label->outlineWidth, 6);
    // Packed colours are compared, so tiny float differences from reading the hex value do not
    // matter.
    EXPECT_EQ(engine::PackColor(label->outlineColor),
              engine::PackColor(engine::Color(0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f)));
    Draw();
    EXPECT_FALSE(label->fontMissing());
    EXPECT_EQ(log.Errors(), 0) << log.Text();

    // Copied before the switch, because leaving the language empties RegularFont in the very entry
    // that info points to.
    const std::string packageFamily = info->RegularFont;
    // Leaving XX has to undo three things together: the open bundle, the registered family and the
    // name in the language's entry. A name left behind would point labels at a family that no
    // longer exists.
    Switch("EN");
    EXPECT_EQ(localization_->FontBundle(), nullptr);
    EXPECT_FALSE(Fonts().HasFamily(packageFamily));
    EXPECT_TRUE(languages_->GetLanguageInfo("XX").RegularFont.empty());
    EXPECT_EQ(label->font, "Bold");
    // The design outline comes back with a material that leaves it to the label.
    EXPECT_EQ(label->outlineWidth, 3);
    EXPECT_EQ(engine::PackColor(label->outlineColor), engine::PackColor(engine::Color(1, 0.5f, 0)));
    Draw();
    EXPECT_FALSE(label->fontMissing());
}

TEST_F(LocalizationStage, AMissingPackageIsReportedAndTheLanguageStillLoads) {
    // YY gets a text file here, so its font package is the one part that is missing. The load must
    // still complete and call back, with RegularFont left empty.
    WriteText("YY", "UI_HELLO|Hi from YY\n");
    LogCapture log;
    Load("YY");
    EXPECT_TRUE(log.Contains("[AssetPackage]")) << log.Text();
    EXPECT_EQ(Localization::GetTextWithID("UI_HELLO"), "Hi from YY");
    EXPECT_TRUE(localization_->CurrentLanguageInfo()->RegularFont.empty());
}

}  // namespace
