// The level loop: run states, the three passes over the item registry and its compaction.
#include <gtest/gtest.h>

#include "tests/game/framework/LevelFixture.h"

using namespace leveltest;
using BoltfallGame::Game;
using RunState = BaseGame::BaseGame::RunState;

namespace {

// Compares whole entries, so pass it the output of EventsOf, where the label is already cut off;
// the size of the result is then the number of calls.
std::vector<std::string> Only(const std::vector<std::string>& events, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e == hook) out.push_back(e);
    return out;
}

TEST(LevelLoopTest, RunStateTable) {
    struct Case {
        const char* steps;  // b: BeginGame, w: SetWin, l: SetLose (after the first frame)
        RunState expected;
    };
    // An outcome counts while RUNNING and the first one holds: "bwl" goes RUNNING, WIN, and the
    // later SetLose changes nothing, while "w" without a begin stays IDLE.
    const Case cases[] = {
        {"", RunState::IDLE},     {"w", RunState::IDLE},   {"l", RunState::IDLE},
        {"b", RunState::RUNNING}, {"bw", RunState::WIN},   {"bl", RunState::LOSE},
        {"bwl", RunState::WIN},   {"blw", RunState::LOSE}, {"bww", RunState::WIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("steps '") + c.steps + "'");
        LevelRun run("Scenes/Loop", false);
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'b') run.game->BeginGame(false);
            if (*s == 'w') run.game->SetWin();
            if (*s == 'l') run.game->SetLose();
        }
        EXPECT_EQ(run.game->GetRunState(), c.expected);
        const bool ended = c.expected == RunState::WIN || c.expected == RunState::LOSE;
        EXPECT_EQ(run.game->HasEnd(), ended);
        EXPECT_EQ(run.game->HasWon(), c.expected == RunState::WIN);
        EXPECT_EQ(run.game->HasLost(), c.expected == RunState::LOSE);

        // Items move only while the run is on.
        Events().clear();
        // Two frames tell the cases apart: RUNNING gives A one update per frame, so 2, while IDLE,
        // WIN and LOSE give 0.
        run.world.Step(2);
        const auto updates = Only(EventsOf("A"), "update");
        EXPECT_EQ(updates.size(), c.expected == RunState::RUNNING ? 2u : 0u);
    }
}

TEST(LevelLoopTest, NoOutcomeIsReadBeforeTheFirstFrameAndAnEarlyBeginIsUndone) {
    // Built by hand because LevelRun already steps the first frame in its constructor, and this
    // test needs the time before it.
    engine::World world(TestWorldOptions());
    world.scenes().LoadScene("Scenes/Loop");
    Game* game = world.FindObjectOfType<Game>();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->HasEnd()) << "a host polling before the first frame must not see an outcome";
    // LevelRun does it the other way round, step and then begin; here the begin comes first and
    // its RUNNING state is lost in the step.
    game->BeginGame(false);
    world.Step(1);
    EXPECT_EQ(game->GetRunState(), RunState::IDLE) << "the first frame resets the run state";
}

TEST(LevelLoopTest, ItemWithoutControllerReportsNothingAndHasEnded) {
    LevelRun run("Scenes/Loop", false);
    TestItem* later = run.Find("Later");
    ASSERT_NE(later, nullptr);
    // Without a controller both calls must simply return. HasEnd answers true in that state, so a
    // caller sees an unregistered item as finished.
    later->SetWin();
    later->SetLose();
    EXPECT_TRUE(later->HasEnd());
    EXPECT_EQ(run.game->GetRunState(), RunState::IDLE);
    run.game->BeginGame(false);
    EXPECT_EQ(later->GetGame(), nullptr) << "inactive items are not registered at begin";
    // Adding gives the item its controller, so from here HasEnd follows the RUNNING state and
    // SetLose turns the run to LOSE.
    run.game->AddObject(later);
    EXPECT_FALSE(later->HasEnd());
    later->SetLose();
    EXPECT_TRUE(run.game->HasLost());
}

TEST(LevelLoopTest, BeginRegistersActiveItemsInSceneOrderAndPassesReachThem) {
    LevelRun run("Scenes/Loop");
    ASSERT_EQ(run.game->GetGameItems().size(), 3u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A:begin", "B:begin", "C:begin"}));
    Events().clear();
    run.world.Step(1);
    // 1/60 s frames after the first: this frame holds one fixed step.
    EXPECT_EQ(EventsOf("B"), (std::vector<std::string>{"fixed", "update", "late"}));
}

TEST(LevelLoopTest, ItemAddedDuringThePassIsUpdatedFromTheNextFrame) {
    LevelRun run("Scenes/Loop");
    TestItem* later = run.Find("Later");
    TestItem* a = run.Find("A");
    later->gameObject().SetActive(true);
    // The add happens while the per-frame pass is walking the registry. The hook clears itself as
    // its last act, so Later is added once.
    a->onUpdate = [&](TestItem&) {
        run.game->AddObject(later);
        a->onUpdate = nullptr;
    };
    Events().clear();
    run.world.Step(1);
    EXPECT_EQ(EventsOf("Later"), (std::vector<std::string>{"begin", "late"}))
        << "begun when added, first updated in the next frame, after-frame pass already this frame";
    const auto& items = run.game->GetGameItems();
    ASSERT_EQ(items.size(), 4u) << "the compaction keeps items appended during the pass";
    EXPECT_EQ(items[3].Get(), later);
    Events().clear();
    run.world.Step(1);
    EXPECT_EQ(Only(EventsOf("Later"), "update").size(), 1u);
}

TEST(LevelLoopTest, ItemDeletedDuringAFixedStepIsSkippedThenEndedAndDestroyedByTheNextPass) {
    LevelRun run("Scenes/Loop");
    TestItem* a = run.Find("A");
    TestItem* b = run.Find("B");
    // The Ref turns false once the object is destroyed, which the raw pointer b cannot show.
    engine::Ref<engine::GameObject> bObject(&b->gameObject());
    // A is stepped before B, so B is marked before its own fixed call in the same step.
    a->onFixed = [&](TestItem&) {
        b->Delete();
        a->onFixed = nullptr;
    };
    Events().clear();
    run.world.Step(1);
    EXPECT_EQ(EventsOf("B"), (std::vector<std::string>{"end"}))
        << "no fixed or after-frame call once deleted; the per-frame pass ends it instead of updating it";
    // The end call takes B's place in registry order, between the updates of A and C; the
    // after-frame pass then reaches the two items left.
    EXPECT_EQ(Events(), (std::vector<std::string>{"A:fixed", "C:fixed", "A:update", "B:end", "C:update",
                                                  "A:late", "C:late"}));
    EXPECT_FALSE(bObject) << "its scene object is destroyed at the end of that frame";
    const auto& items = run.game->GetGameItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Get(), a);
    EXPECT_EQ(items[1].Get(), run.Find("C"));
}

TEST(LevelLoopTest, ItemDeletedAheadInThePassGoesInTheSamePassBehindInTheNext) {
    LevelRun run("Scenes/Loop");
    TestItem* a = run.Find("A");
    TestItem* b = run.Find("B");
    TestItem* c = run.Find("C");
    // B sits in the middle of the registry, so one hook covers both directions: A at index 0 has
    // had its update, C at index 2 has not.
    b->onUpdate = [&](TestItem&) {
        a->Delete();  // already passed: goes next frame
        c->Delete();  // still ahead: goes now
        b->onUpdate = nullptr;
    };
    Events().clear();
    run.world.Step(1);
    EXPECT_EQ(EventsOf("C"), (std::vector<std::string>{"fixed", "end"}));
    // There is no "late" although A was updated: the mark alone makes the after-frame pass skip an
    // item whose entry is still in the registry.
    EXPECT_EQ(EventsOf("A"), (std::vector<std::string>{"fixed", "update"}));
    EXPECT_EQ(run.game->GetGameItems().size(), 2u);
    Events().clear();
    run.world.Step(1);
    EXPECT_EQ(EventsOf("A"), (std::vector<std::string>{"end"}));
    ASSERT_EQ(run.game->GetGameItems().size(), 1u);
    EXPECT_EQ(run.game->GetGameItems()[0].Get(), b);
}

TEST(LevelLoopTest, ReAddedItemIsBegunAgainNotDuplicated) {
    LevelRun run("Scenes/Loop");
    TestItem* b = run.Find("B");
    // No frame runs between the mark and the add, so B's entry is still registered; AddObject has
    // to reuse it rather than append a second one.
    b->Delete();
    run.game->AddObject(b);
    EXPECT_FALSE(b->IsDeleted()) << "begin clears the deletion mark";
    EXPECT_EQ(run.game->GetGameItems().size(), 3u);
    EXPECT_EQ(EventsOf("B"), (std::vector<std::string>{"begin", "begin"}));
    Events().clear();
    run.world.Step(1);
    EXPECT_EQ(Only(EventsOf("B"), "update").size(), 1u) << "one entry, one update";
}

TEST(LevelLoopTest, RemovedItemIsNotEndedAndRemovalDuringAPassKeepsThePassIntact) {
    LevelRun run("Scenes/Loop");
    TestItem* a = run.Find("A");
    TestItem* b = run.Find("B");
    TestItem* c = run.Find("C");
    run.game->RemoveObject(c);
    EXPECT_EQ(c->GetGame(), nullptr);
    EXPECT_EQ(run.game->GetGameItems().size(), 2u);
    // A removes itself during its own update and B ahead of its turn, so the walk has to survive
    // losing both the current entry and a coming one.
    a->onUpdate = [&](TestItem&) {
        run.game->RemoveObject(a);
        run.game->RemoveObject(b);
        a->onUpdate = nullptr;
    };
    Events().clear();
    run.world.Step(1);
    EXPECT_TRUE(run.game->GetGameItems().empty());
    EXPECT_EQ(Only(EventsOf("B"), "update").size(), 0u);
    for (const char* label : {"A", "B", "C"})
        EXPECT_EQ(Only(EventsOf(label), "end").size(), 0u) << label;
}

TEST(LevelLoopTest, WithoutAutoAddNothingIsRegisteredUntilAdded) {
    LevelRun run("Scenes/Loop", false);
    // Has to be set before BeginGame, because the begin is where scene items are registered; hence
    // the LevelRun without a begin.
    run.game->autoAddSceneObjects = false;
    run.game->BeginGame(false);
    EXPECT_TRUE(run.game->GetGameItems().empty());
    EXPECT_TRUE(Events().empty());
    run.game->AddObject(run.Find("B"));
    run.world.Step(1);
    EXPECT_EQ(EventsOf("B"), (std::vector<std::string>{"begin", "fixed", "update", "late"}));
    EXPECT_TRUE(EventsOf("A").empty());
}

TEST(LevelLoopTest, OutcomeDestroysDeletedItemsAtOnceWithoutEndingThem) {
    LevelRun run("Scenes/Loop");
    TestItem* b = run.Find("B");
    engine::Ref<engine::GameObject> bObject(&b->gameObject());
    b->Delete();
    run.game->SetWin();
    EXPECT_TRUE(bObject) << "destruction is requested, carried out at the end of the frame";
    run.world.Step(1);
    EXPECT_FALSE(bObject);
    EXPECT_TRUE(EventsOf("B") == std::vector<std::string>{"begin"}) << "not ended";
    // Dropping entries belongs to the per-frame pass, which leaves items alone after an outcome,
    // so B's dead entry still counts among the three.
    EXPECT_EQ(run.game->GetGameItems().size(), 3u) << "entries stay";
}

TEST(LevelLoopTest, ItemDestroyedByOtherMeansIsNeverUsedAgain) {
    LevelRun run("Scenes/Loop");
    TestItem* b = run.Find("B");
    // Destroyed through the world, so B carries no deletion mark and the controller has to notice
    // the dead object itself. After the step b must not be dereferenced; the checks go by label.
    run.world.Destroy(&b->gameObject());
    run.world.Step(1);  // B is updated in this frame, then destroyed at its end
    Events().clear();
    run.world.Step(2);
    EXPECT_TRUE(EventsOf("B").empty());
    EXPECT_EQ(run.game->GetGameItems().size(), 2u) << "the per-frame pass drops the dead entry";
    run.game->SetLose();  // Cleanup walks the registry too
    EXPECT_TRUE(run.game->HasLost());

    // The second run covers destruction inside a pass. Its constructor clears the shared log, and
    // the first world is not stepped again, so the entries below come from this one.
    LevelRun immediate("Scenes/Loop");
    TestItem* a = immediate.Find("A");
    TestItem* victim = immediate.Find("C");
    a->onUpdate = [&](TestItem&) {
        immediate.world.DestroyImmediate(&victim->gameObject());
        a->onUpdate = nullptr;
    };
    Events().clear();
    immediate.world.Step(2);
    // C gets its fixed call in the first frame, then A's update destroys it before its turn; the
    // second frame adds nothing.
    EXPECT_TRUE(EventsOf("C") == std::vector<std::string>{"fixed"}) << "gone in the middle of the pass";
    EXPECT_EQ(immediate.game->GetGameItems().size(), 2u);
}

}  // namespace
