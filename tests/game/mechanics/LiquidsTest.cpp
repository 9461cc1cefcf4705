// Drops and spawners through the shipped drop templates and liquid levels, driven by the engine
// loop: release, mixing and burning, gas passing through, the paper rule, the shared sounds, and
// drops held back by a bar across their passage.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/game/mechanics/LiquidLevel.h"

using namespace liquidtest;
using RunState = BaseGame::BaseGame::RunState;

namespace {

// The level is loaded but its run is not begun. Ninety frames must then pass without a release,
// and both each spawner's own sound flag and the shared sounds must stay off.
TEST(LiquidsTest, ASpawnerWhoseRunNeverBeginsReleasesNothingAndPlaysNothing) {
    LiquidLevel level("Scenes/Tests/Liquids/WaterOnLava", false);
    level.Run(90);
    for (const char* name : {"Water Spawner", "Lava Spawner"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(level.Spawner(name), nullptr);
        EXPECT_EQ(level.Spawner(name)->GetReleasedCount(), 0);
        EXPECT_FALSE(level.Spawner(name)->IsSoundOn());
    }
    EXPECT_TRUE(level.Drops(DROP_TYPE::WATER).empty());
    EXPECT_FALSE(level.WaterSounds());
    EXPECT_FALSE(level.LavaSounds());
}

// Ten frames give exactly ten drops, so the first comes in the first frame after the run begins.
// The number of live drops matches the releases, which means that none has ended yet.
TEST(LiquidsTest, DropsComeOnePerFrameOnceTheRunBegins) {
    LiquidLevel level("Scenes/Liquids/WaterMeetsLava");
    LiquidSpawner* lava = level.Spawner("Lava Spawner");
    ASSERT_NE(lava, nullptr);
    level.Run(10);
    EXPECT_EQ(lava->GetReleasedCount(), 10);
    EXPECT_EQ(level.Drops(DROP_TYPE::LAVA).size(), 10u);
    EXPECT_TRUE(level.LavaSounds());
    EXPECT_TRUE(level.WaterSounds());
}

// The run is begun by hand, because the drop counts must be changed before the spawners start to
// release.
TEST(LiquidsTest, TheSpawnersForceActsForOneStep) {
    LiquidLevel level("Scenes/Liquids/WaterMeetsLava", false);
    LiquidSpawner* lava = level.Spawner("Lava Spawner");
    ASSERT_NE(lava, nullptr);
    lava->DropCount = 1;  // alone, so that no other drop pushes it
    level.Spawner("Water Spawner")->DropCount = 0;
    level.game->BeginGame(false);
    level.Run(4);
    const std::vector<DropItem*> drops = level.Drops(DROP_TYPE::LAVA);
    ASSERT_EQ(drops.size(), 1u);
    auto* body = drops[0]->GetComponent<engine::Rigidbody2D>();
    // (-30, 0) N for one 0.02 s step on its 1 kg: -0.6 m/s sideways, which damping then lessens.
    // An impulse would give -30 m/s, a lasting force ever more.
    EXPECT_NEAR(body->velocity().x, -0.6f, 0.05f);
    // From here the speed may only shrink. A second step of the same force would have brought it
    // close to -1.2 m/s, well outside the range checked below.
    level.Run(20);
    EXPECT_LT(body->velocity().x, -0.4f);
    EXPECT_GT(body->velocity().x, -0.6f);
}

// Every drop has to be accounted for, as burned or as lost. With 24 drops of water and 16 of lava,
// 5 burned pairs would leave 19 and 11 to reach the dead zone.
TEST(LiquidsTest, WaterPouredOntoLavaBurnsTouchingPairsWithSmokeAndTheRestFlowsOn) {
    LiquidLevel level("Scenes/Tests/Liquids/WaterOnLava");
    ASSERT_TRUE(level.RunUntil([&] { return level.AllSpawnersDone(); }))
        << "water " << level.Spawner("Water Spawner")->GetItemDeadCount() << ", lava "
        << level.Spawner("Lava Spawner")->GetItemDeadCount();
    EXPECT_GT(level.burned[DROP_TYPE::WATER], 0);
    EXPECT_EQ(level.burned[DROP_TYPE::WATER], level.burned[DROP_TYPE::LAVA]) << "drops burn in pairs";
    EXPECT_GT(level.smokeSeen, 0);
    // The drops that did not meet the other kind flowed on, through the drain into the dead zone.
    EXPECT_GT(level.lost[DROP_TYPE::WATER], 0);
    EXPECT_GT(level.lost[DROP_TYPE::LAVA], 0);
    EXPECT_EQ(level.burned[DROP_TYPE::WATER] + level.lost[DROP_TYPE::WATER], 24);
    EXPECT_EQ(level.burned[DROP_TYPE::LAVA] + level.lost[DROP_TYPE::LAVA], 16);
    EXPECT_FALSE(level.WaterSounds());
    EXPECT_FALSE(level.LavaSounds());
    EXPECT_EQ(level.game->GetRunState(), RunState::RUNNING) << "water and lava decide nothing";
}

// A gas drop that reacted would be recorded as burned, so all of them must be found under lost.
// The water is counted live and must still number 30, and no smoke may have shown at any frame.
TEST(LiquidsTest, GasRisesThroughWaterWithoutAnyReaction) {
    LiquidLevel level("Scenes/Tests/Liquids/GasThroughWater");
    LiquidSpawner* gas = level.Spawner("Gas Spawner");
    ASSERT_TRUE(level.RunUntil([&] { return gas->GetItemDeadCount() >= gas->DropCount; }));
    EXPECT_EQ(level.lost[DROP_TYPE::GAS], gas->DropCount) << "every gas drop reached the sky";
    EXPECT_EQ(level.burned[DROP_TYPE::GAS], 0);
    EXPECT_EQ(level.burned[DROP_TYPE::WATER], 0);
    EXPECT_EQ(level.Drops(DROP_TYPE::WATER).size(), 30u) << "the water is all still there";
    EXPECT_EQ(level.smokeSeen, 0);
    EXPECT_FALSE(level.GasSounds());
    // The sound must have stopped because its last share was given back, so the count is checked
    // along with the silence.
    EXPECT_EQ(level.sound->gasLinkedCount, 0);
}

// Runs the same drain twice, once from a running level and once from a level already won. The last
// paper report must turn the first into a loss and leave the second a win.
TEST(LiquidsTest, PaperLevelIsLostOnlyAtTheLastPaperReportAndAnEarlierWinStands) {
    for (const bool winFirst : {false, true}) {
        SCOPED_TRACE(winFirst ? "won first" : "no win");
        LiquidLevel level("Scenes/Tests/Liquids/PaperDrain");
        LiquidSpawner* paper = level.Spawner("Paper Spawner");
        ASSERT_NE(paper, nullptr);
        // As the hero picking up a roll: the first target of a level without girls wins it.
        if (winFirst) level.game->CheckTarget();
        const RunState before = winFirst ? RunState::WIN : RunState::RUNNING;
        // Set inside the wait, which looks at the level as it steps, so an outcome that changed
        // too soon is remembered even though the wait goes on to the last report.
        bool early = false;
        ASSERT_TRUE(level.RunUntil([&] {
            if (paper->GetItemDeadCount() < paper->DropCount && level.game->GetRunState() != before)
                early = true;
            return paper->GetItemDeadCount() >= paper->DropCount;
        }));
        EXPECT_FALSE(early) << "the outcome changed before the last roll was gone";
        EXPECT_EQ(level.game->GetRunState(), winFirst ? RunState::WIN : RunState::LOSE);
    }
}

// Calls the trigger handler directly, as physics would on contact, twice with no frame in between.
// The first call ends the drop and the second must find it already ended, so the spawner counts 1.
TEST(LiquidsTest, ADropReportsItsEndOnceHoweverOftenItMeetsADeadZone) {
    LiquidLevel level("Scenes/Tests/Liquids/PaperDrain");
    LiquidSpawner* paper = level.Spawner("Paper Spawner");
    level.Run(2);
    std::vector<DropItem*> drops = level.Drops(DROP_TYPE::PAPER);
    ASSERT_FALSE(drops.empty());
    engine::GameObject* zone = level.world.FindObject("Dead Zone");
    ASSERT_NE(zone, nullptr);
    auto* collider = zone->GetComponent<engine::Collider2D>();
    // Two dead-zone colliders in one step, or a dead zone after burning: one end, one count.
    drops[0]->OnTriggerEnter2D(*collider);
    drops[0]->OnTriggerEnter2D(*collider);
    EXPECT_EQ(paper->GetItemDeadCount(), 1);
    EXPECT_TRUE(drops[0]->IsDeleted());
}

// Each spawner holds one share of the gas sound, so the count runs 2, 1, 0. In the second case A
// gives up its share on finishing and is then destroyed; giving it up again would bring the count
// to 0 and silence B.
TEST(LiquidsTest, TwoGasSpawnersKeepTheGasSoundUntilBothAreDone) {
    struct Case {
        const char* name;
        bool destroyFirstWhenDone;  // its later destruction must not take the other's share
    };
    for (const Case& c :
         {Case{"both finish", false}, Case{"the first is destroyed after it finished", true}}) {
        SCOPED_TRACE(c.name);
        LiquidLevel level("Scenes/Tests/Liquids/TwoGas");
        LiquidSpawner* a = level.Spawner("Gas Spawner A");
        LiquidSpawner* b = level.Spawner("Gas Spawner B");
        ASSERT_TRUE(a && b);
        level.Run(2);
        EXPECT_TRUE(level.GasSounds());
        EXPECT_EQ(level.sound->gasLinkedCount, 2);
        ASSERT_TRUE(level.RunUntil([&] { return a->GetItemDeadCount() >= a->DropCount; }));
        // With B finished as well, the sound would rightly be off and the check below would say
        // nothing about A's share.
        ASSERT_LT(b->GetItemDeadCount(), b->DropCount) << "the level must let A finish first";
        if (c.destroyFirstWhenDone) {
            level.world.Destroy(&a->gameObject());
            // One frame lets the destruction go through before the sound is read.
            level.Run(1);
        }
        EXPECT_TRUE(level.GasSounds()) << "B still holds the gas";
        ASSERT_TRUE(level.RunUntil([&] { return b->GetItemDeadCount() >= b->DropCount; }));
        EXPECT_FALSE(level.GasSounds());
        EXPECT_EQ(level.sound->gasLinkedCount, 0);
    }
}

// Here the spawners are destroyed in the middle of their run, so the destruction itself must give
// back the share. The count falls from 2 to 1 and the gas plays on until the second is gone too.
TEST(LiquidsTest, DestroyingASpawnerStopsItsSoundOnce) {
    LiquidLevel level("Scenes/Tests/Liquids/TwoGas");
    level.Run(2);
    level.world.Destroy(&level.Spawner("Gas Spawner A")->gameObject());
    level.Run(1);
    EXPECT_EQ(level.sound->gasLinkedCount, 1);
    EXPECT_TRUE(level.GasSounds());
    level.world.Destroy(&level.Spawner("Gas Spawner B")->gameObject());
    level.Run(1);
    EXPECT_FALSE(level.GasSounds());
}

// The closed bar must hold every drop for the whole first part, and nothing but its removal may
// let them through. The drops all have to end as lost afterwards, which shows that none stayed
// behind.
TEST(LiquidsTest, DropsStopAtAClosedBarAndFlowOnceItIsPulled) {
    LiquidLevel level("Scenes/Tests/Liquids/Gate");
    LiquidSpawner* water = level.Spawner("Water Spawner");
    engine::GameObject* gate = level.world.FindObject("Gate");
    ASSERT_TRUE(water && gate);
    // Long enough for the spawner to release all its drops and for them to fall against the bar,
    // so that a count of 0 ended drops means something.
    level.Run(240);
    EXPECT_EQ(water->GetReleasedCount(), water->DropCount);
    EXPECT_EQ(water->GetItemDeadCount(), 0) << "nothing passes the closed bar";
    for (DropItem* d : level.Drops(DROP_TYPE::WATER))
        EXPECT_GT(d->transform().position().y, gate->transform().position().y);
    // Pull the bar out sideways, as a pin slides.
    auto* body = gate->GetComponent<engine::Rigidbody2D>();
    // The start is kept because each target is worked out from it: 0.15 after the first frame, 4.5
    // after the thirtieth. A body that lags behind for a frame therefore still ends at the full
    // distance.
    const engine::Vec3 from = gate->transform().position();
    for (int i = 1; i <= 30; ++i) {
        // Moved through its body and not its transform, so that physics carries the bar from place
        // to place while the drops rest on it.
        body->MovePosition({from.x + 0.15f * i, from.y});
        level.Run(1);
    }
    ASSERT_TRUE(level.RunUntil([&] { return water->GetItemDeadCount() >= water->DropCount; }));
    EXPECT_EQ(level.lost[DROP_TYPE::WATER], water->DropCount);
}

}  // namespace
