// The small views through the engine loop with their real templates: the shop, the daily reward,
// the gift bar and box, the settings' hidden debug entry, the language list and the debug view.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorSystem.h"
#include "engine/console/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/ArabicShaper.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "src/app/CustomizeButton.h"
#include "src/app/DailyRewaredView.h"
#include "src/app/DebugView.h"
#include "src/app/GameApplication.h"
#include "src/app/GameView.h"
#include "src/app/GiftView.h"
#include "src/app/ItemBlock.h"
#include "src/app/LanguageData.h"
#include "src/app/LanguagesView.h"
#include "src/app/Localization.h"
#include "src/app/SettingView.h"
#include "src/app/ShopView.h"
#include "src/app/UIManager.h"
#include "src/core/EventListener.h"
#include "src/core/OfflineData.h"
#include "src/game/mechanics/PinShape.h"
#include "src/meta/MetaController.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ShippedWorld.h"
#include "tests/support/UiTap.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace BoltfallGame;

class SmallViews : public ::testing::Test {
  protected:
    // Must stay declared above world, which is a reference into it and is initialised in member
    // order.
    engine::test::ShippedWorld shipped;
    engine::World& world = shipped.world();
    UIManager* ui = nullptr;
    MetaController* meta = nullptr;

    void SetUp() override {
        world.GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
        world.GetOrAddSystem<engine::AnimatorSystem>();
        // Uses the same size as the render resolution, so that the screen position of a tap agrees
        // with where a widget is laid out.
        world.GetOrAddSystem<engine::InputSystem>().defaultView().screenSize = engine::Vec2(540, 960);
        world.GetOrAddSystem<engine::UiSystem>();
        world.CreateObject("Events")->AddComponent<Zandor::EventListener>();
        ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
        meta = world.Instantiate(std::string("Templates/App/MetaController"))->GetComponent<MetaController>();
    }

    // Returns false if the condition is not met before the wait gives up, so the result has to be
    // checked by the caller.
    bool Until(const std::function<bool()>& done) { return engine::test::StepUntil(world, done); }

    template <class V>
    V* Push(const std::string& path) {
        // The view arrives through a callback, possibly some steps later, and the manager must
        // also be ready before a test starts tapping. A view of another type becomes null in the
        // cast. The checks here record a failure without ending the test, because ASSERT cannot be
        // used in a function that returns a value; callers therefore assert on the result.
        UIView* pushed = nullptr;
        ui->PushView(path, UILayer::FOREGROUND, [&](UIView* v) { pushed = v; });
        EXPECT_TRUE(Until([&] { return pushed != nullptr && ui->IsReady(); })) << path;
        auto* view = dynamic_cast<V*>(pushed);
        EXPECT_NE(view, nullptr) << path;
        return view;
    }
    void Tap(const engine::GameObject& o) { engine::test::TapWidget(world, o); }
    void Frames(double seconds) { world.Step(engine::test::Frames(seconds)); }
};

// ---- shop ----

TEST_F(SmallViews, TheShopOpensOnTheCharactersAndBuysOnlyWithEnoughCoins) {
    auto* shop = Push<ShopView>("UI/Views/ShopView");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shopType, ShopType::CHARACTER);
    auto* tabPins = shop->gameObject().Find("Panel/Tabs/TabPin");
    ASSERT_NE(tabPins, nullptr);
    Tap(*tabPins);
    ASSERT_EQ(shop->shopType, ShopType::PIN);
    // Items are read after the tab change, and the index in this list is also the number that
    // currentPin reports.
    const auto& pins = shop->Items(ShopType::PIN);
    ASSERT_GE(pins.size(), 2u);
    ASSERT_TRUE(pins[0]->_data && pins[0]->_data->isUnlock());  // the first look is owned
    ASSERT_FALSE(pins[1]->_data->isUnlock());
    Frames(0.1);

    // Too few coins: nothing changes.
    meta->SetMoney(1999);
    // 1999 is one coin short of the price. Together with the purchase at exactly 2000 below, this
    // fixes the rule as "at least the price".
    Tap(pins[1]->gameObject());
    EXPECT_EQ(meta->Money(), 1999);
    EXPECT_FALSE(pins[1]->_data->isUnlock());
    EXPECT_EQ(shop->_shopInfo->currentPin(), 0);

    // Exactly the price: bought and worn at once.
    meta->Money();
    meta->SetMoney(2000);
    // One tap both buys and wears: the balance goes from 2000 to 0, the look becomes current and
    // its price tag disappears.
    Tap(pins[1]->gameObject());
    EXPECT_EQ(meta->Money(), 0);
    EXPECT_TRUE(pins[1]->_data->isUnlock());
    EXPECT_EQ(shop->_shopInfo->currentPin(), 1);
    EXPECT_FALSE(pins[1]->objPrice->activeSelf());

    // An owned look is worn again without cost.
    Tap(pins[0]->gameObject());
    EXPECT_EQ(shop->_shopInfo->currentPin(), 0);
    EXPECT_EQ(meta->Money(), 0);
}

TEST_F(SmallViews, AHeadBoughtInTheShopDressesThePinsOfTheRunningLevelAtOnce) {
    // Loaded additively, so the level joins the UI objects the fixture has made and does not
    // replace them.
    ASSERT_NE(world.scenes().LoadScene("Scenes/Levels/Boltfall_1", engine::LoadSceneMode::Additive), nullptr);
    world.Step();
    const auto shapes = world.FindObjectsOfType<PinShape>();
    ASSERT_FALSE(shapes.empty());
    auto* shop = Push<ShopView>("UI/Views/ShopView");
    ASSERT_NE(shop, nullptr);
    Tap(*shop->gameObject().Find("Panel/Tabs/TabPin"));
    const auto& pins = shop->Items(ShopType::PIN);
    ASSERT_GE(pins.size(), 3u);
    // The pins start with the first look of the list, so finding the third one below proves a
    // change.
    EXPECT_EQ(shapes[0]->GetCurrentPinName(), shop->_shopInfo->ShopPinList[0].name);
    meta->Money();
    meta->SetMoney(2000);
    Tap(pins[2]->gameObject());
    // Uses the pins found before the purchase: the same objects must have changed their heads, not
    // been replaced by new ones.
    for (PinShape* shape : shapes)
        EXPECT_EQ(shape->GetCurrentPinName(), shop->_shopInfo->ShopPinList[2].name);
}

// ---- daily reward ----

TEST_F(SmallViews, DayThreeShowsItsCoinsWearsItsPinAndCreditsTheCoinsWithTenFlyingCoins) {
    auto* daily = Push<DailyRewaredView>("UI/Views/DailyRewardView");
    ASSERT_NE(daily, nullptr);
    // Picks the day directly, so the test does not depend on stored progress.
    daily->OnSetupDay(3);
    EXPECT_EQ(daily->lbDay->text, "DAY 3");
    EXPECT_EQ(daily->currentMoney->text, "300");
    // The multiplied offer is three times the plain one: 3 * 300 = 900.
    EXPECT_EQ(daily->currentMultipleMoney->text, "900");
    EXPECT_TRUE(daily->objGift->activeSelf());
    meta->SetMoney(0);
    Tap(*daily->gameObject().Find("Panel/Buttons/TakeButton"));
    // Read straight after the tap, while the coins are still on their way. The balance is waited
    // for further down, because the credit is not there at once.
    EXPECT_EQ(daily->CoinsInFlight(), 10);
    EXPECT_EQ(daily->_shopInfo->currentPin(), 4);
    EXPECT_TRUE(Until([&] { return meta->Money() == 300; }));
    EXPECT_TRUE(Until([&] { return ui->Stack(UILayer::FOREGROUND).empty() && ui->IsReady(); }));
}

TEST_F(SmallViews, ADayBeyondTheTableClosesTheViewWithoutReward) {
    auto* daily = Push<DailyRewaredView>("UI/Views/DailyRewardView");
    ASSERT_NE(daily, nullptr);
    // A balance other than zero lets the last check notice both a credit and a reset.
    meta->SetMoney(5);
    // Day 8 has no entry in the reward table, so the view must close without a tap.
    daily->OnSetupDay(8);
    EXPECT_TRUE(Until([&] { return ui->Stack(UILayer::FOREGROUND).empty() && ui->IsReady(); }));
    EXPECT_EQ(meta->Money(), 5);
}

// ---- gift ----

struct GiftCase {
    // The percentage left from the last time. Of the fields below, shown is what the label reads
    // when the fill ends, and storedAfter is what is kept for the next time, which differs from
    // shown when a gift is reached.
    int stored;
    bool debug;
    int shown;
    int storedAfter;
    bool gift;
};

class GiftBar : public SmallViews, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftBar, FillsByOneGapStoresTheNextValueAndReportsAGiftAtOneHundred) {
    const GiftCase& c = GetParam();
    if (c.debug) GameApplication::Instance()->EnableDebugMode();
    Zandor::OfflineData::SetInt(GiftDisplay::CURRENTPERCENT, c.stored);
    auto* holder = world.CreateObject("Gift");
    auto* bar = holder->AddComponent<GiftDisplay>();
    auto* label = world.CreateObject("Percent", &holder->transform())->AddComponent<engine::TextLabel>();
    bar->percentText = engine::Ref<engine::TextLabel>(label);
    int calls = 0;
    bool gift = false;
    bar->StartProgress([&](bool g) {
        ++calls;
        gift = g;
    });
    // Checked before the world steps: the next value is stored when the fill starts, so it does
    // not depend on the animation finishing. The default of -1 tells a stored 0 from a missing
    // entry.
    EXPECT_EQ(Zandor::OfflineData::GetInt(GiftDisplay::CURRENTPERCENT, -1), c.storedAfter);
    ASSERT_TRUE(Until([&] { return calls > 0; }));
    // The wait ends at the first call, and this makes sure that the result was reported once by
    // then.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gift, c.gift);
    EXPECT_EQ(label->text, std::to_string(c.shown) + "%");
}

// One gap is 15. From 0 the bar ends at 15 without a gift, 85 + 15 reaches 100 exactly, and 90 +
// 15 = 105 is capped at 100. Reaching 100 reports a gift and stores 0, so the next round starts
// empty. In debug mode a single fill goes from 0 to 100.
INSTANTIATE_TEST_SUITE_P(Table, GiftBar,
                         ::testing::Values(GiftCase{0, false, 15, 15, false},
                                           GiftCase{90, false, 100, 0, true},
                                           GiftCase{85, false, 100, 0, true},
                                           GiftCase{0, true, 100, 0, true}));

TEST_F(SmallViews, DecliningTheGiftCreditsNothing) {
    auto* gift = Push<GiftView>("UI/Views/GiftView");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->CURRENTMONEY, 1100);
    meta->SetMoney(0);
    Tap(*gift->gameObject().Find("Panel/Buttons/NoButton"));
    // The balance is read after the view has gone, so a credit made while closing would be noticed
    // too.
    EXPECT_TRUE(Until([&] { return ui->Stack(UILayer::FOREGROUND).empty() && ui->IsReady(); }));
    EXPECT_EQ(meta->Money(), 0);
}

// ---- settings: the hidden debug entry ----

class Morse : public SmallViews {
  protected:
    SettingView* settings = nullptr;
    engine::GameObject* music = nullptr;
    engine::GameObject* sound = nullptr;
    // The base SetUp has to run first, since it creates the manager that Push uses. The code is
    // set before the view opens.
    void SetUp() override {
        SmallViews::SetUp();
        GameApplication::Instance()->SetDebugCode("ab");
        settings = Push<SettingView>("UI/Views/SettingView");
        ASSERT_NE(settings, nullptr);
        music = settings->gameObject().Find("Panel/Music/Switch");
        sound = settings->gameObject().Find("Panel/Sound/Switch");
        ASSERT_TRUE(music && sound);
    }
    // Taps one letter ('0' the sound switch, '1' the music switch) and waits for it to be decoded.
    void Letter(const std::string& signal) {
        for (char c : signal)
            Tap(c == '1' ? *music : *sound);
        // The pause ends the letter. Without it the taps of the next letter would be added to this
        // signal and decode as something else.
        Frames(1.1);
    }
    bool Debug() const { return GameApplication::Instance()->IsDebugMode(); }
};

TEST_F(Morse, TheConfiguredCodeEnablesDebugMode) {
    // In Morse terms 0 is the dot and 1 the dash: dot dash is a, and dash dot dot dot is b.
    Letter("01");  // a
    EXPECT_EQ(settings->currentCheatWord, "a");
    // The first letter alone is a correct beginning and is kept, but it does not enable anything
    // yet.
    EXPECT_FALSE(Debug());
    Letter("1000");  // b
    EXPECT_TRUE(Debug());
    EXPECT_EQ(settings->debugInfo->text, "Cheat Activated");
}

TEST_F(Morse, AWrongLetterAnUnknownPatternOrSixTapsClearTheWord) {
    Letter("01");
    Letter("0");  // e: not the code's second letter
    EXPECT_EQ(settings->currentCheatWord, "");
    // The word was cleared by the wrong letter, so each part of this test enters the "a" again to
    // have something that can be lost.
    Letter("01");
    Letter("1111");  // no letter
    EXPECT_EQ(settings->currentCheatWord, "");
    Letter("01");
    // Six taps without a pause are longer than a letter can be. Word and signal are checked with
    // no waiting time in between, so the clearing must not depend on the pause that normally ends
    // a letter.
    for (int i = 0; i < 6; ++i)
        Tap(*sound);
    EXPECT_EQ(settings->currentCheatWord, "");
    EXPECT_EQ(settings->currentCheatSignal, "");
    EXPECT_FALSE(Debug());
}

// ---- language list ----

TEST_F(SmallViews, TheLanguageListSwitchesEveryLabel) {
    auto* localization =
        world.Instantiate(std::string("Templates/App/Localization"))->GetComponent<Localization>();
    ASSERT_NE(localization, nullptr);
    bool loaded = false;
    // Forced, so the texts are read even if English already counts as the current language.
    localization->LoadLanguage("EN", true, [&] { loaded = true; });
    ASSERT_TRUE(Until([&] { return loaded; }));
    auto* settings = Push<SettingView>("UI/Views/SettingView");
    ASSERT_NE(settings, nullptr);
    auto* title = settings->gameObject().Find("Panel/Title")->GetComponent<engine::TextLabel>();
    // Gives the title's label some frames to take its text from the table.
    Frames(0.1);
    EXPECT_EQ(title->text, "Settings");
    // The settings show the current language's flag at its own size.
    const auto flag = [&](const char* code) {
        return localization->languageData->GetLanguageInfo(code).languageSprite;
    };
    // Compares the texture itself and the size of the rectangle in pixels, so a correct flag
    // stretched to another size fails.
    const auto shows = [](const engine::UiImage& image, const engine::TextureRef& sprite) {
        const engine::Vec2 size = image.GetComponent<engine::RectTransform>()->size();
        return image.sprite == sprite && size.x == static_cast<float>(sprite->width()) &&
               size.y == static_cast<float>(sprite->height());
    };
    ASSERT_NE(flag("EN"), nullptr);
    EXPECT_TRUE(shows(*settings->languageImage, flag("EN")));

    auto* list = Push<LanguagesView>("UI/Views/LanguagesView");
    ASSERT_NE(list, nullptr);
    Frames(0.1);
    // Every entry shows its language's flag beside the language's own name.
    for (const LanguageInfo& info : localization->languageData->infos) {
        SCOPED_TRACE(info.Name);
        // Entries are named after the language code, which is also how the German entry is found
        // further down.
        auto* entry = list->Content->gameObject().Find(info.Name);
        ASSERT_NE(entry, nullptr);
        auto* button = entry->GetComponent<CustomizeButton>();
        ASSERT_TRUE(info.languageSprite && button && button->ButtonIcon);
        EXPECT_TRUE(shows(*button->ButtonIcon, info.languageSprite));
        // Names are shaped even while English is current, because an Arabic name has to be
        // readable in the list before Arabic is chosen.
        EXPECT_EQ(entry->GetComponentInChildren<engine::TextLabel>()->text,
                  engine::ArabicShaper::Shape(info.nativeName));
    }
    auto* german = list->Content->gameObject().Find("DE");
    ASSERT_NE(german, nullptr);
    Tap(*german);
    // Two things must happen after the tap: the language finishes loading and the list closes,
    // which takes the stack from two views back to the settings alone.
    ASSERT_TRUE(Until([&] {
        return localization->CurrentLanguage() == "DE" && ui->Stack(UILayer::FOREGROUND).size() == 1;
    }));
    Frames(0.1);
    EXPECT_EQ(title->text, Localization::GetTextWithID("UI_SETTINGS"));
    // Rules out that the table still holds the English text, in which case the comparison above
    // would pass as well.
    EXPECT_NE(title->text, "Settings");
    EXPECT_TRUE(shows(*settings->languageImage, flag("DE")));
}

// ---- debug view ----

TEST_F(SmallViews, TheDebugViewRunsConsoleCommands) {
    auto* app = GameApplication::Instance();
    // Debug mode and the level list are set up before the view opens; goto needs a second level to
    // move to.
    app->EnableDebugMode();
    app->scenesInBuild = {"Boltfall_1", "Boltfall_2"};
    app->GenerateLevelList(std::vector<std::string>{"Boltfall_1", "Boltfall_2"});
    auto* debug = Push<DebugView>("UI/Views/Debug");
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->consolePanel->activeSelf());
    Tap(*debug->gameObject().Find("Panel/ConsoleButton"));
    ASSERT_TRUE(debug->consolePanel->activeSelf());
    // The order matters: whoami runs before goto, so its answer names Boltfall_1, while the
    // application ends on Boltfall_2.
    for (const char* line : {"help", "whoami", "goto Boltfall_2"}) {
        // The text is set directly in place of typing, and the Send button then submits it as a
        // player's tap would.
        debug->commandInput->SetText(line);
        Tap(*debug->gameObject().Find("Panel/Console/Send"));
    }
    const std::string& log = debug->logText->text;
    EXPECT_NE(log.find("whoami"), std::string::npos);
    EXPECT_NE(log.find("Boltfall_1"), std::string::npos);  // whoami answers the current level
    EXPECT_EQ(app->GetLevelName(), "Boltfall_2");
    // Console lines carry colour tags inside the text, so searches in the log should look for
    // words and not for whole lines.
    EXPECT_NE(log.find("<color=#"), std::string::npos);
}

}  // namespace
