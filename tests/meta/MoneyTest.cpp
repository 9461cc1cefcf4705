/*
 * Tests the money of the game from the stored balance to what the player sees. MetaController
 * keeps the balance in the preferences and raises one channel when it changes and another when a
 * purchase is refused; the fixture counts both. Counters listen to the change channel and pulse
 * their way to the new balance, which the tests follow frame by frame through the scale of the
 * label. The rest covers the flying coin, the counter shown in a level, and a coin picked up by
 * the hero in a loaded scene. Some tests write the balance straight to the store, which raises no
 * event by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "src/core/BasicEvent.h"
#include "src/core/IntEvent.h"
#include "src/core/OfflineData.h"
#include "src/game/characters/Character.h"
#include "src/game/framework/Game.h"
#include "src/game/pickups/CoinItem3D.h"
#include "src/meta/InGameMoney.h"
#include "src/meta/MetaController.h"
#include "src/meta/MoneyAnimation.h"
#include "src/meta/MoneyUpdate.h"
#include "tests/storage/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace BoltfallGame;
using engine::GameObject;
using engine::World;

// A world with the money controller and its two channels; preferences in a fresh folder.
class MoneyStage : public ::testing::Test {
  protected:
    MoneyStage() {
        engine::Log::SetEcho(false);
        // Set before the world exists, so that nothing reads or writes preferences in another
        // folder.
        engine::Paths::SetPersistentDataPath(dir_.path().string());
        World::Options o;
        o.assetsDir = BOLTFALL_ASSETS_DIR;
        o.loadSettings = false;
        world_ = std::make_unique<World>(o);
        changed_ = std::make_shared<Zandor::BasicEvent>();
        outOfMoney_ = std::make_shared<Zandor::BasicEvent>();
        GameObject* m = world_->CreateObject("MetaController");
        // The object stays inactive until both channels are set, so the controller does not wake
        // up without them.
        m->SetActive(false);
        meta_ = m->AddComponent<MetaController>();
        meta_->MoneyChangeEvent = changed_;
        meta_->OutofMoney = outOfMoney_;
        m->SetActive(true);
        // These listeners join after the activation and still hear the first announcement, because
        // the controller makes it only once the world steps.
        Listen(changed_, changes_);
        Listen(outOfMoney_, refusals_);
    }
    ~MoneyStage() override {
        // The order matters: the world goes first, while the counts its listeners refer to still
        // exist, then the preferences are closed, and the temporary folder goes last, with the
        // members.
        world_.reset();
        engine::Preferences::CloseDefault();
        engine::Paths::SetPersistentDataPath("");
        engine::Log::SetEcho(true);
    }

    // `count` is kept by reference in the response, so it must live as long as the world.
    void Listen(const std::shared_ptr<Zandor::BasicEvent>& channel, int& count) {
        GameObject* o = world_->CreateObject("Listener");
        o->SetActive(false);
        auto* listener = o->AddComponent<Zandor::BasicEventListener>();
        listener->Event = channel;
        listener->Response.AddListener([&count] { ++count; });
        o->SetActive(true);
    }

    // A counter showing `shown`, its label under a canvas, bound to the change channel.
    MoneyUpdate* Counter(int shown) {
        GameObject* canvas = world_->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* o = world_->CreateObject("Counter", &canvas->transform());
        o->SetActive(false);
        o->AddComponent<engine::RectTransform>()->sizeDelta = {300, 100};
        auto* counter = o->AddComponent<MoneyUpdate>();
        counter->txtMoney = o->AddComponent<engine::TextLabel>();
        auto* listener = o->AddComponent<Zandor::BasicEventListener>();
        listener->Event = changed_;
        listener->Response.AddListener([counter] { counter->OnUpdateMoney(); });
        o->SetActive(true);
        // Set last, because activation makes a counter show the stored balance and would undo a
        // starting value given earlier.
        counter->currentMoney = shown;
        return counter;
    }

    // The value each pulse of a count shows: read when the pulse ends, until the count is over.
    std::vector<int> Pulses(MoneyUpdate* counter, const std::function<void(int)>& atPulse = nullptr) {
        std::vector<int> shown;
        float lastScale = 1;
        int transitions = 0;
        EXPECT_TRUE(engine::test::StepUntil(*world_, [&] {
            const float scale = counter->txtMoney->transform().localScale().x;
            // A pulse grows to 1.08 twice: the first drop back to 1 follows the new value, the
            // second ends the pulse.
            if (lastScale > 1.07f && scale == 1.f && ++transitions % 2 == 0) {
                // Only every second drop is recorded, so a count of five pulses has ten drops and
                // gives five values. The value is taken before the end of the count is checked, so
                // a last pulse that ends in the same frame is not lost.
                shown.push_back(std::stoi(counter->txtMoney->text));
                // Runs between two frames with the number of the pulse, counted from 1, so a test
                // can change the balance in the middle of a count.
                if (atPulse) atPulse(static_cast<int>(shown.size()));
            }
            lastScale = scale;
            return !counter->isRunUpdate;
        }));
        return shown;
    }

    TempDir dir_;
    std::unique_ptr<World> world_;
    std::shared_ptr<Zandor::BasicEvent> changed_, outOfMoney_;
    MetaController* meta_ = nullptr;
    int changes_ = 0;
    int refusals_ = 0;
};

TEST_F(MoneyStage, TheBalanceIsStoredNeverNegativeAndAnnouncedOnlyWhenItChanges) {
    EXPECT_EQ(meta_->Money(), 0);
    world_->Step(2);  // the controller announces the balance once it started
    EXPECT_EQ(changes_, 1);

    meta_->Credit(100);
    EXPECT_EQ(Zandor::OfflineData::GetInt("SAVE_MONEY"), 100);
    EXPECT_EQ(changes_, 2);
    EXPECT_EQ(meta_->Money(), 100);
    meta_->SetMoney(100);  // the balance just read: no event
    EXPECT_EQ(changes_, 2);
    // Negative amounts are stored as 0. The balance was 100, so this is a change and is announced.
    meta_->SetMoney(-50);
    EXPECT_EQ(meta_->Money(), 0);
    EXPECT_EQ(changes_, 3);
    meta_->SetMoney(2147483000);
    // The sum would be 2147484000, which is 353 more than an int can hold.
    meta_->Credit(1000);  // saturates instead of wrapping round to a negative count
    EXPECT_EQ(meta_->Money(), 2147483647);
}

TEST_F(MoneyStage, SpendingMoreThanTheBalanceIsRefusedAndChangesNothing) {
    // Written behind the controller's back: TrySpend has to read the store to see it.
    Zandor::OfflineData::SetInt("SAVE_MONEY", 1999);
    EXPECT_FALSE(meta_->TrySpend(2000));
    EXPECT_EQ(meta_->Money(), 1999);
    EXPECT_EQ(refusals_, 1);
    // A negative price is refused like one that is too high, and announced on the same channel.
    // Subtracting it would add money.
    EXPECT_FALSE(meta_->TrySpend(-5));
    EXPECT_EQ(refusals_, 2);
    // 1999 + 1 is exactly the price, and spending the whole balance is allowed.
    meta_->Credit(1);
    EXPECT_TRUE(meta_->TrySpend(2000));
    EXPECT_EQ(meta_->Money(), 0);
    EXPECT_EQ(refusals_, 2);
}

TEST_F(MoneyStage, ThePriceLadderFollowsTheItemsBought) {
    // The prices checked here fit 100 plus 200 for each item bought: 3 items give 700. A negative
    // count is taken as 0.
    EXPECT_EQ(meta_->GetCurrentPrice(0), 100);
    EXPECT_EQ(meta_->GetCurrentPrice(3), 700);
    EXPECT_EQ(meta_->GetCurrentPrice(-4), 100);
    // With 2 items bought the next one costs 100 + 2 * 200 = 500, so 499 is one short and 500 is
    // just enough.
    Zandor::OfflineData::SetInt("SAVE_MONEY", 499);
    Zandor::OfflineData::SetInt("ITEMUNLOCK", 2);
    EXPECT_FALSE(meta_->IsEoughMoneyToUnlockNext());
    Zandor::OfflineData::SetInt("SAVE_MONEY", 500);
    EXPECT_TRUE(meta_->IsEoughMoneyToUnlockNext());
}

TEST_F(MoneyStage, ACounterCountsToTheBalanceInFivePulses) {
    struct Case {
        int shown;
        int balance;
        std::vector<int> pulses;
    };
    // The step is a fifth of the difference in whole numbers, and the last pulse lands on the
    // balance. From 100 to 400 the step is 60; from 0 to 7 it is 1, so the last pulse jumps from 4
    // to 7. From 100 to 103 it would be 0, and the balance shows from the first pulse on.
    const std::vector<Case> cases = {
        {100, 103, {103, 103, 103, 103, 103}},
        {100, 400, {160, 220, 280, 340, 400}},
        {400, 0, {320, 240, 160, 80, 0}},
        {0, 7, {1, 2, 3, 4, 7}},
    };
    for (const auto& c : cases) {
        MoneyUpdate* counter = Counter(c.shown);
        Zandor::OfflineData::SetInt("SAVE_MONEY", c.balance);
        counter->OnUpdateMoney();
        EXPECT_EQ(Pulses(counter), c.pulses) << c.shown << " -> " << c.balance;
        EXPECT_EQ(counter->txtMoney->transform().localScale().x, 1.f);
        world_->Destroy(&counter->gameObject());
    }
}

TEST_F(MoneyStage, AChangeDuringACountEndsItOnTheBalanceReadLast) {
    MoneyUpdate* counter = Counter(100);
    Zandor::OfflineData::SetInt("SAVE_MONEY", 400);
    counter->OnUpdateMoney();
    const auto pulses = Pulses(counter, [&](int pulse) {
        if (pulse == 2) {
            // SetMoney compares with the balance last read, so the stored 400 is read first and
            // 1000 then counts as a change.
            meta_->Money();
            meta_->SetMoney(1000);  // raises the change: the counting counter ignores it
        }
    });
    // The step of 60 is kept from the start of the count; only the last pulse reads the balance
    // again and shows 1000 instead of 400.
    EXPECT_EQ(pulses, (std::vector<int>{160, 220, 280, 340, 1000}));
    // More frames, to show that no second count follows once the first is over.
    world_->Step(30);
    EXPECT_EQ(counter->txtMoney->text, "1000");
    EXPECT_FALSE(counter->isRunUpdate);
}

TEST_F(MoneyStage, ACounterHiddenWhileCountingCountsAgainWhenShown) {
    MoneyUpdate* counter = Counter(0);
    Zandor::OfflineData::SetInt("SAVE_MONEY", 500);
    counter->OnUpdateMoney();
    // Three frames leave the count unfinished, so hiding the counter interrupts it.
    world_->Step(3);
    counter->gameObject().SetActive(false);
    counter->gameObject().SetActive(true);
    EXPECT_EQ(counter->txtMoney->text, "500");  // shown again: the balance
    Zandor::OfflineData::SetInt("SAVE_MONEY", 900);
    // A counter that still took itself for counting would ignore this call, as in the test above.
    counter->OnUpdateMoney();
    EXPECT_EQ(Pulses(counter).back(), 900);
}

TEST_F(MoneyStage, AFlyingCoinBurstsThenLandsOnItsTargetAndGoes) {
    GameObject* canvas = world_->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* coin = world_->CreateObject("Coin", &canvas->transform());
    auto* rect = coin->AddComponent<engine::RectTransform>();
    auto* fly = coin->AddComponent<MoneyAnimation>();
    fly->FlyToPos({0, 0}, {400, 900});
    // The target is the mirror image of the first, so a coin that obeyed this call would never
    // reach the height of 900 checked below.
    fly->FlyToPos({50, 50}, {-400, -900});  // ignored while flying
    engine::Ref<GameObject> alive(coin);
    float furthest = 0;
    int frames = 0;
    ASSERT_TRUE(engine::test::StepUntil(*world_, [&] {
        // The coin destroys itself after landing, so this check must come before `rect` is used.
        if (!alive) return true;
        ++frames;
        const engine::Vec2 p = rect->anchoredPosition;
        if (frames < 15) {
            // The burst stays within the random reach around the start.
            EXPECT_LE(std::abs(p.x), 300.f + 1e-3f);
            EXPECT_LE(std::abs(p.y), 300.f + 1e-3f);
        }
        // The greatest height is kept because the position cannot be read once the coin is gone.
        // Having reached 900 it stays there, so x is checked in that frame and in those that
        // follow.
        furthest = std::max(furthest, p.y);
        if (furthest >= 899.9f) {
            EXPECT_NEAR(p.x, 400, 1e-3f);
        }
        return false;
    }));
    EXPECT_NEAR(furthest, 900, 1e-3f);
    // One second of headless frames and the end-of-frame destruction.
    EXPECT_NEAR(frames, 60, 3);
}

TEST_F(MoneyStage, TheInLevelCounterPulsesOnceUntilItsAnimationEnds) {
    world_->GetOrAddSystem<engine::AnimatorSystem>();
    GameObject* o = world_->CreateObject("InGameMoney");
    auto* animator = o->AddComponent<engine::Animator>();
    auto* counter = o->AddComponent<InGameMoney>();
    counter->_animator = animator;
    counter->OnMoneyChange();
    EXPECT_TRUE(counter->isRunning);
    counter->OnMoneyChange();  // absorbed
    // Called by hand in place of the animation, which would report its own end.
    counter->OnAnimationDone();
    EXPECT_FALSE(counter->isRunning);

    GameObject* bare = world_->CreateObject("NoAnimator");
    auto* lone = bare->AddComponent<InGameMoney>();
    lone->OnMoneyChange();
    EXPECT_FALSE(lone->isRunning);  // nothing would ever end the pulse
}

// ---- coins in a level --------------------------------------------------------------------------

TEST(LevelCoin, OnlyTheHeroCollectsItOnceAndItsEffectOutlivesIt) {
    engine::Log::SetEcho(false);
    // Unlike in MoneyStage, loading the settings is not turned off: the layer "Item" is looked up
    // in them by name below.
    World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    World world(o);
    ASSERT_NE(world.scenes().LoadScene("Scenes/Tests/Characters/HeroMeetsGirl"), nullptr);
    auto channel = std::make_shared<Zandor::IntEvent>();
    std::vector<int> raised;
    GameObject* listenerObject = world.CreateObject("CoinListener");
    listenerObject->SetActive(false);
    auto* listener = listenerObject->AddComponent<Zandor::IntEventListener>();
    listener->Event = channel;
    listener->Response.AddListener([&](const int& coins) { raised.push_back(coins); });
    listenerObject->SetActive(true);

    // A coin on the hero's way to the girl, with its pick-up effect and its picture.
    GameObject* holder = world.CreateObject("Coins");
    GameObject* coinObject = world.CreateObject("Coin", &holder->transform());
    // Inactive until the collider, the children and the channel are in place, so the coin cannot
    // be touched half built.
    coinObject->SetActive(false);
    coinObject->transform().SetPosition({0, -1.9f, 0});
    coinObject->SetLayer(world.settings().NameToLayer("Item"));
    auto* trigger = coinObject->AddComponent<engine::BoxCollider2D>();
    trigger->SetSize({0.5f, 0.5f});
    trigger->SetIsTrigger(true);
    GameObject* effect = world.CreateObject("Effect", &coinObject->transform());
    effect->SetActive(false);
    GameObject* display = world.CreateObject("Display", &coinObject->transform());
    auto* coin = coinObject->AddComponent<CoinItem3D>();
    coin->objEffect = effect;
    coin->objDisplay = display;
    coin->InGameCoinEvent = channel;
    coinObject->SetActive(true);

    world.Step(1);
    auto* game = world.FindObjectOfType<Game>();
    ASSERT_NE(game, nullptr);
    // Anything but the hero passes: the girl's body, a stray box.
    for (Character* c : world.FindObjectsOfType<Character>(true))
        if (c->gameObject().name() == "Girl")
            for (auto* collider : c->gameObject().GetComponentsInChildren<engine::Collider2D>())
                coin->OnTriggerEnter2D(*collider);
    GameObject* stray = world.CreateObject("Drop");
    // The handler is called directly, so the refusal comes from the coin itself and not from
    // layers that never meet.
    coin->OnTriggerEnter2D(*stray->AddComponent<engine::BoxCollider2D>());
    EXPECT_FALSE(coin->isCollect);
    EXPECT_TRUE(raised.empty());

    engine::Ref<GameObject> alive(coinObject);
    // From here the contact has to come from the physics as the hero walks; the test no longer
    // calls the handler.
    game->BeginGame(false);
    ASSERT_TRUE(engine::test::StepUntil(world, [&] { return !alive; }));
    // A single entry shows that the coin was counted once. No value is set on it above, so 5 is
    // what a coin gives by default.
    EXPECT_EQ(raised, (std::vector<int>{5}));
    EXPECT_TRUE(effect->activeSelf());
    // The effect was a child of the coin and would have been destroyed with it; it now hangs under
    // the coin's former parent.
    EXPECT_EQ(effect->transform().parent(), &holder->transform());
    engine::Log::SetEcho(true);
}

}  // namespace
