// The level controller: targets, pin relays, effects, spawns, throws and the rope cutter.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "src/game/framework/ParticleSystemLifeCheck.h"
#include "src/game/mechanics/HandTutorialPath.h"
#include "tests/game/framework/LevelFixture.h"

using namespace leveltest;
using BoltfallGame::Game;
using PoolId = Game::PoolId;
using RunState = BaseGame::BaseGame::RunState;

namespace {

// Drives the level controller through its public calls and checks what comes out: run state,
// target counts, the shared event list, object pools and the cutter. Each test builds its own
// LevelRun, so no controller state passes from one test to the next. Scenes/Level supplies two
// active girls, a hero, two pins and a rope, while Scenes/Loop is the bare case without girls,
// hand or cutter. Calls are checked at once where the controller answers directly, and after world
// steps where an effect or figure needs time. Tests that compare events clear the list just before
// the call they measure.
TEST(ControllerTest, TargetsAreTheActiveGirlsAndTheLastOneWins) {
    struct Case {
        const char* scene;
        int girls;
        int checksToWin;
    };
    // A level without girls has a maximum of 0, yet its first check brings the count to 1 and
    // wins. A win that needed the count to equal the maximum exactly would fail in this case.
    const Case cases[] = {{"Scenes/Level", 2, 2}, {"Scenes/Loop", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LevelRun run(c.scene);
        EXPECT_EQ(run.game->GetMaxTarget(), c.girls) << "the inactive girl is not counted";
        // Starting at 1 leaves the winning check for after the loop. With 2 checks to win the body
        // runs once and the run must still be going; with 1 it does not run at all.
        for (int i = 1; i < c.checksToWin; ++i) {
            run.game->CheckTarget();
            EXPECT_EQ(run.game->GetRunState(), RunState::RUNNING);
        }
        run.game->CheckTarget();
        EXPECT_TRUE(run.game->HasWon());
        EXPECT_EQ(run.game->GetTarget(), c.checksToWin);
    }
}

TEST(ControllerTest, ASecondBeginCountsTargetsAfresh) {
    LevelRun run("Scenes/Level");
    // Leaves the count at 1 of 2. If the next begin kept it, a single further check would already
    // win.
    run.game->CheckTarget();
    run.game->BeginGame(true);
    // The girls are counted from zero again; adding them to the old maximum would give 4, and two
    // checks would no longer win.
    EXPECT_EQ(run.game->GetMaxTarget(), 2);
    EXPECT_EQ(run.game->GetTarget(), 0);
    run.game->CheckTarget();
    EXPECT_EQ(run.game->GetRunState(), RunState::RUNNING) << "one girl of two does not win the new run";
    run.game->CheckTarget();
    EXPECT_TRUE(run.game->HasWon());
}

TEST(ControllerTest, TargetAfterALossCountsButDoesNotWin) {
    LevelRun run("Scenes/Level");
    run.game->SetLose();
    // Two checks reach the maximum of 2, which wins a running level. Here the count still rises,
    // but the loss must stand.
    run.game->CheckTarget();
    run.game->CheckTarget();
    EXPECT_EQ(run.game->GetTarget(), 2);
    EXPECT_TRUE(run.game->HasLost());
}

TEST(ControllerTest, PinEventsReachEveryActiveCharacterAndPinInOrder) {
    LevelRun run("Scenes/Level");
    // The expected lists below name three characters and two pins, so a change to the level's
    // contents stops the test here instead of showing up as a confusing list mismatch.
    ASSERT_EQ(run.game->GetCharacters().size(), 3u);
    ASSERT_EQ(run.game->GetPins().size(), 2u);
    // The list also receives events from loading and beginning the level; clearing it leaves just
    // those of the next call.
    Events().clear();
    run.game->TriggerPinRunning();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"girl1:pinRunning", "hero:pinRunning", "girl2:pinRunning"}));
    Events().clear();
    run.game->TriggerPinAction();
    // The order has three passes: all characters finish, then all pins unlock, then all characters
    // look. The look comes last so that it happens with the pins already unlocked; one combined
    // pass per character would fail this comparison.
    EXPECT_EQ(Events(), (std::vector<std::string>{"girl1:pinFinish", "hero:pinFinish", "girl2:pinFinish",
                                                  "pin1:unlocked", "pin2:unlocked", "girl1:look", "hero:look",
                                                  "girl2:look"}));
}

TEST(ControllerTest, TutorialStartsWithTheRunAndTheFirstActionDismissesIt) {
    using STATE = BoltfallGame::HandTutorialPath::STATE;
    // With false the run has not begun yet, so the hand can be seen hidden before the test begins
    // the run itself.
    LevelRun run("Scenes/Level", false);
    auto* hand = run.world.FindObjectOfType<BoltfallGame::HandTutorialPath>();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetState(), STATE::HIDE);
    run.game->BeginGame(false);
    EXPECT_EQ(hand->GetState(), STATE::FADE_IN);
    Events().clear();
    // No frame is stepped between the begin and this call, so the hand must go straight from
    // fading in to hidden, without finishing its fade first.
    run.game->TriggerLockedPins();
    EXPECT_EQ(hand->GetState(), STATE::HIDE);
    EXPECT_TRUE(Events().empty()) << "locked pins only dismiss the hand";

    LevelRun without("Scenes/Loop");
    without.game->DismissTutorial();  // a level without a hand
    without.game->TriggerLockedPins();
}

TEST(ControllerTest, TwoEffectsInOneFrameGrowThePoolAndBothComeBack) {
    // The hit effect of this level: a short burst (0.1 s) with a longer-lived child (0.4 s).
    LevelRun run("Scenes/Level");
    engine::LogCapture log;
    const auto* pool = run.game->GetPool(PoolId::HIT_FX);
    ASSERT_NE(pool, nullptr) << "the hit and smoke pools exist from the start of every run";
    ASSERT_NE(run.game->GetPool(PoolId::SMOKE_FX), nullptr);
    EXPECT_EQ(pool->ReadyCount(), 1u);
    run.game->GenerateHitFXAt({1, 2, 0});
    // No frame passes after the first call, so the only ready effect is still in use and the pool
    // has to make a second one.
    run.game->GenerateHitFXAt({-1, 0, 0});
    EXPECT_EQ(pool->ActiveCount(), 2u);
    EXPECT_EQ(pool->ReadyCount(), 0u);
    auto effects = run.world.FindObjectsOfType<BoltfallGame::ParticleSystemLifeCheck>();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(&effects[0]->transform().parent()->gameObject(), &run.game->gameObject())
        << "pooled effects are children of the controller";
    // The search may return the effects in either order, so the test adds their x values: 1 and -1
    // give 0 both ways.
    EXPECT_NEAR(effects[0]->transform().position().x + effects[1]->transform().position().x, 0, 1e-5);
    auto* burst = effects[0]->gameObject().GetComponent<engine::ParticleEffect>();
    ASSERT_NE(burst, nullptr);

    // At 60 frames a second, 15 frames pass the burst's 0.1 s but not the child's 0.4 s.
    // IsAlive(false) asks about the burst alone and IsAlive(true) includes the child, which is
    // what must keep the effect out of the pool.
    run.world.Step(15);  // 0.25 s: the burst is over, its child still shows
    EXPECT_FALSE(burst->IsAlive(false));
    EXPECT_TRUE(burst->IsAlive(true));
    EXPECT_EQ(pool->ActiveCount(), 2u) << "an effect ends with its children";
    // Counts on from the 15 frames already stepped, so the total can be compared with the effect's
    // start. The child's 0.4 s is 24 frames, and the limit of 27 leaves three to spare. The cap of
    // 120 ends the loop if an effect never comes back.
    int frames = 15;
    for (; frames < 120 && pool->ActiveCount() > 0; ++frames)
        run.world.Step(1);
    EXPECT_EQ(pool->ActiveCount(), 0u);
    EXPECT_LE(frames, 27) << "returned as soon as the last particle is gone";
    EXPECT_EQ(pool->ReadyCount(), 2u) << "each reported once";
    EXPECT_TRUE(run.world.FindObjectsOfType<BoltfallGame::ParticleSystemLifeCheck>().empty())
        << "deactivated";

    // A returned effect plays again, and reports again.
    run.game->GenerateHitFXAt({0, 0, 0});
    // Two were ready and one is taken, so the pool reuses an effect instead of growing.
    EXPECT_EQ(pool->ReadyCount(), 1u);
    run.world.Step(5);
    auto again = run.world.FindObjectsOfType<engine::ParticleEffect>();
    int particles = 0;
    // Returned effects are inactive and not found, so the sum covers the one replayed effect with
    // its child. Five frames are about 0.08 s, still within the short burst.
    for (auto* fx : again)
        particles += fx->particleCount();
    EXPECT_EQ(particles, 8) << "both bursts again";
    run.world.Step(30);
    EXPECT_EQ(pool->ActiveCount(), 0u);
    EXPECT_EQ(pool->ReadyCount(), 2u);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(ControllerTest, PoisonedGirlLosesWhenHerDuckIsDoneAndAnOpponentDoesNot) {
    struct Case {
        bool shouldLose;
        RunState after;
    };
    // Both cases take the same path up to Finish, so the flag given at the spawn alone decides
    // between going on and losing.
    for (const Case& c : {Case{false, RunState::RUNNING}, Case{true, RunState::LOSE}}) {
        SCOPED_TRACE(c.shouldLose);
        LevelRun run("Scenes/Level");
        run.game->InitializeDuckPool();
        run.game->SpawnDuckAt({3, 1, 0}, engine::QuatFromAngleZ(0), c.shouldLose);
        auto* duck = run.world.FindObjectOfType<TestSubChar>();
        ASSERT_NE(duck, nullptr);
        EXPECT_EQ(duck->GetGame(), run.game) << "registered";
        EXPECT_EQ(duck->begun, 1);
        EXPECT_NEAR(duck->transform().position().x, 3, 1e-5);
        EXPECT_EQ(duck->gameObject().GetComponentInChildren<TestEmoji>()->shown,
                  static_cast<int>(BoltfallGame::EmojiHandler::EMOJI::SAD));
        // Shows that time alone does not end the run; the loss waits for the duck to report that
        // it is done.
        run.world.Step(3);
        EXPECT_EQ(run.game->GetRunState(), RunState::RUNNING) << "not before the figure is done";
        duck->Finish();
        EXPECT_EQ(run.game->GetRunState(), c.after);
        EXPECT_FALSE(duck->gameObject().activeSelf()) << "back in its pool";
        // The duck must be back whether the run goes on or is lost.
        EXPECT_EQ(run.game->GetPool(PoolId::DUCK)->ReadyCount(), 1u);
    }
}

TEST(ControllerTest, ThrownProjectileIsLaunchedRegisteredAndRecycled) {
    LevelRun run("Scenes/Level");
    run.game->InitializeBoogerPool();
    engine::GameObject* thrower = run.world.FindObject("Hero");
    run.game->ThrowBooger({0, 1, 0}, {1, 0, 0}, thrower);
    auto* booger = run.world.FindObjectOfType<TestBooger>();
    ASSERT_NE(booger, nullptr);
    // A unit direction comes out as 4, so the template's speed is 4 and the controller multiplies
    // it in before the launch.
    EXPECT_FLOAT_EQ(booger->direction.x, 4) << "scaled by the projectile's speed";
    EXPECT_EQ(booger->owner.Get(), thrower);
    booger->Spend();
    EXPECT_FALSE(booger->gameObject().activeSelf());
    // The first projectile is back in the pool, so this throw must take it again. That is why the
    // pointer found earlier can still be used to count flights.
    run.game->ThrowBooger({0, 1, 0}, {0, 1, 0}, thrower);
    EXPECT_EQ(booger->flights, 2) << "the same object, begun again";
    EXPECT_EQ(run.game->GetPool(PoolId::BOOGER)->ActiveCount(), 1u);
    // Taken after the projectile has been registered, so the next throw must leave the number
    // unchanged.
    const std::size_t registered = run.game->GetGameItems().size();
    booger->Spend();
    run.game->ThrowBooger({0, 1, 0}, {0, 1, 0}, thrower);
    EXPECT_EQ(run.game->GetGameItems().size(), registered) << "a reused projectile is not registered twice";

    // The football template of this level carries no football: the throw is skipped.
    run.game->InitializeFootballPool();
    run.game->ThrowFootball({0, 0, 0}, {1, 0, 0}, thrower);
    EXPECT_EQ(run.game->GetPool(PoolId::FOOTBALL)->ActiveCount(), 0u);
    // The one pooled object is still ready, so a skipped throw does not use up a place in the
    // pool.
    EXPECT_EQ(run.game->GetPool(PoolId::FOOTBALL)->ReadyCount(), 1u);
}

TEST(ControllerTest, UseOfAPoolThatWasNeverSetUpCreatesItAndSaysSo) {
    struct Case {
        const char* name;
        // Takes the game as an argument because each case runs against a level of its own, built
        // inside the loop.
        std::function<void(Game&)> use;
        PoolId pool;
    };
    const Case cases[] = {
        {"spawn", [](Game& g) { g.SpawnFatGuyAt({}, engine::QuatFromAngleZ(0), false); }, PoolId::FAT_GUY},
        {"throw",
         [](Game& g) {
             g.ThrowBooger({}, {1, 0, 0}, nullptr);
         },
         PoolId::BOOGER},
        {"explosion", [](Game& g) { g.GenerateExplosionFXAt({}); }, PoolId::EXPLOSION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRun run("Scenes/Level");
        // If the level had already set the pool up, the late creation would not be tested at all.
        ASSERT_EQ(run.game->GetPool(c.pool), nullptr);
        engine::LogCapture log;
        c.use(*run.game);
        EXPECT_TRUE(log.Contains("pool was used before it was set up")) << log.Text();
        ASSERT_NE(run.game->GetPool(c.pool), nullptr);
        EXPECT_EQ(run.game->GetPool(c.pool)->ActiveCount(), 1u) << "the effect still shows";
    }
}

TEST(ControllerTest, CutterFollowsTheFirstFingerOnlyAndChecksEveryRope) {
    LevelRun run("Scenes/Level");
    auto* rope = run.world.FindObjectOfType<TestRope>();
    ASSERT_NE(rope, nullptr);
    engine::GameObject* cutter = run.game->GetCutter();
    ASSERT_NE(cutter, nullptr) << "made when the first rope registered";
    EXPECT_FALSE(cutter->activeSelf());

    run.game->PointerDrag(0, {5, 5, 0});
    EXPECT_TRUE(rope->cuts.empty()) << "no drag without a press";
    run.game->PointerDown(1, {5, 5, 0});
    EXPECT_FALSE(run.game->IsTouchDown()) << "a second finger does not start a cut";
    // The press carries a z of 7, but the cutter is placed at z 0, in the plane of the level.
    run.game->PointerDown(0, {-1, 2, 7});
    EXPECT_TRUE(cutter->activeSelf());
    EXPECT_EQ(cutter->transform().position(), engine::Vec3(-1, 2, 0));
    run.game->PointerDrag(1, {9, 9, 0});
    EXPECT_TRUE(rope->cuts.empty()) << "a second finger neither cuts";
    EXPECT_EQ(cutter->transform().position(), engine::Vec3(-1, 2, 0)) << "nor moves the cutter";
    // A drag tests the stretch from the cutter's last place to the new point, here (-1, 2) to (1,
    // 4), and then moves the cutter there. Testing the new point alone would miss a rope that a
    // fast finger jumps over.
    run.game->PointerDrag(0, {1, 4, 3});
    ASSERT_EQ(rope->cuts.size(), 1u);
    EXPECT_EQ(rope->cuts[0].first, engine::Vec3(-1, 2, 0));
    EXPECT_EQ(rope->cuts[0].second, engine::Vec3(1, 4, 0));
    EXPECT_EQ(cutter->transform().position(), engine::Vec3(1, 4, 0));
    // Pointer -1 is the mouse and is treated like the first finger, even while finger 0 holds the
    // press.
    run.game->PointerDrag(-1, {2, 4, 0});
    EXPECT_EQ(rope->cuts.size(), 2u) << "the mouse cuts";
    run.game->PointerUp(0);
    EXPECT_FALSE(run.game->IsTouchDown());
    EXPECT_TRUE(cutter->activeSelf()) << "its trail fades by itself";
    // After the release a drag must add no cut, although the cutter is still active.
    run.game->PointerDrag(0, {3, 3, 0});
    EXPECT_EQ(rope->cuts.size(), 2u);
}

TEST(ControllerTest, DragsBeforeAnyRopeDoNothing) {
    LevelRun run("Scenes/Loop");
    // Without a rope there is no cutter, so the press must not count as a touch and the drag after
    // it has nothing to move.
    run.game->PointerDown(0, {1, 1, 0});
    run.game->PointerDrag(0, {2, 2, 0});
    EXPECT_FALSE(run.game->IsTouchDown());
    EXPECT_EQ(run.game->GetCutter(), nullptr);
}

TEST(ControllerTest, CharacterMovesUnderTheCharactersNodeKeepingItsPlace) {
    LevelRun run("Scenes/Level");
    engine::GameObject* loose = run.world.CreateObject("Loose");
    loose->transform().SetPosition({4, 5, 0});
    // The object gets a new parent but must keep its world position; keeping the local one instead
    // would shift it by any offset of the node.
    run.game->SetCharacterParent(&loose->transform());
    EXPECT_EQ(loose->transform().parent()->gameObject().name(), "Characters");
    EXPECT_NEAR(loose->transform().position().y, 5, 1e-5);
}

}  // namespace
