// The exit door and the locked door with its key, in small levels of the shipped templates.
#include <gtest/gtest.h>

#include "src/game/characters/Character.h"
#include "src/game/hazards/LockDoor.h"
#include "src/game/hazards/LockDoorKey.h"
#include "src/game/mechanics/ExitDoor.h"
#include "tests/game/hazards/HazardLevel.h"

using namespace hazardtest;
using BoltfallGame::Character;
using Zandor::ExSoundIDs;
using STATE = Character::STATE;

namespace {

TEST(ExitDoorTest, TheHeroWalksInAndTheLevelIsWonOnlyWhenTheDoorHasClosed) {
    // On the second door's end point lies a paper roll: the door still wins, not the pick-up.
    for (const char* scene : {"Scenes/Tests/Hazards/ExitDoor", "Scenes/Tests/Hazards/ExitDoorOnPaper"}) {
        SCOPED_TRACE(scene);
        HazardLevel level(scene);
        Character* hero = level.Find<Character>("Hero");
        auto* door = level.Find<BoltfallGame::ExitDoor>("Exit Door");
        ASSERT_TRUE(hero && door);
        // Reaching EXIT_DOOR marks the arrival: from here the door's routine moves the hero, and
        // his body is static so that physics does not.
        ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::EXIT_DOOR; }));
        EXPECT_TRUE(door->IsActiveAnimation());
        EXPECT_EQ(hero->body->bodyType(), engine::RigidbodyType2D::Static);
        EXPECT_EQ(level.Playing(ExSoundIDs::SFX_EXITDOOR), 1);
        const double arrived = level.world.clock().time;

        // The hero becomes a child of the door partway through the routine, so the local positions
        // checked later are relative to the door.
        ASSERT_TRUE(level.RunUntil([&] { return hero->transform().parent() == &door->transform(); }));
        EXPECT_FALSE(level.Won()) << "the door only opened";
        // A second arrival starts no second routine.
        door->OnAnimationStart(&hero->gameObject());
        ASSERT_TRUE(level.RunUntil([&] { return level.Won(); }));
        const double took = level.world.clock().time - arrived;
        // The two waits alone do not cover the walk in and the step inside, so the lower bound
        // adds half a second for them.
        EXPECT_GT(took, BoltfallGame::ExitDoor::OPEN_WAIT + BoltfallGame::ExitDoor::CLOSE_WAIT + 0.5)
            << "open, walk in, step inside, close";
        EXPECT_EQ(hero->GetState(), STATE::EXIT_DOOR);
        EXPECT_NEAR(hero->transform().localPosition().x, 0.f, 0.02f);
        EXPECT_NEAR(hero->transform().localPosition().z, 1.f, 0.02f) << "inside the door";
        // The silent clips are long, so a second routine would show up here as a second player
        // still sounding.
        EXPECT_EQ(level.Playing(ExSoundIDs::SFX_EXITDOOR), 1);
        EXPECT_EQ(level.game->GetTarget(), 0) << "the door wins by itself";
    }
}

TEST(ExitDoorTest, ALossWhileTheDoorRoutineRunsStands) {
    HazardLevel level("Scenes/Tests/Hazards/ExitDoor");
    Character* hero = level.Find<Character>("Hero");
    Character* girl = level.Find<Character>("Girl");
    auto* door = level.Find<BoltfallGame::ExitDoor>("Exit Door");
    ASSERT_TRUE(hero && girl && door);
    ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::EXIT_DOOR; }));
    // The loss comes while the door is still busy. The routine runs on to its end, where its win
    // must not replace the LOSE state.
    girl->TriggerDead();
    EXPECT_TRUE(level.Lost());
    ASSERT_TRUE(level.RunUntil([&] { return door->IsRoutineDone(); }));
    EXPECT_TRUE(level.Lost()) << "the first outcome stands";
}

TEST(LockDoorTest, TheHeroCollectsTheKeyAndTheDoorOpens) {
    HazardLevel level("Scenes/Tests/Hazards/KeyCollected");
    auto* key = level.Find<BoltfallGame::LockDoorKey>("Door Key");
    auto* door = level.Find<BoltfallGame::LockDoor>("Lock Door");
    ASSERT_TRUE(key && door);
    // Held by pointer because the leaf is deactivated rather than destroyed when the door opens.
    engine::GameObject* leaf = &door->tfDoor->gameObject();
    ASSERT_TRUE(level.RunUntil([&] { return key->IsCollect(); }));
    // The open flag is set as soon as the key is collected, well before the leaf disappears; code
    // that needs a clear way has to look at the leaf.
    EXPECT_TRUE(door->IsDoorOpen());
    EXPECT_TRUE(leaf->activeSelf()) << "the key flies into the lock first";
    ASSERT_TRUE(level.RunUntil([&] { return !leaf->activeSelf(); }));
    EXPECT_FALSE(door->objKey) << "the key went into the lock";
    EXPECT_TRUE(level.Running());
}

TEST(LockDoorTest, AKeyFallingOnADeadHeroStaysLoose) {
    HazardLevel level("Scenes/Tests/Hazards/KeyOnDeadHero");
    Character* hero = level.Find<Character>("Hero");
    auto* key = level.Find<BoltfallGame::LockDoorKey>("Door Key");
    auto* door = level.Find<BoltfallGame::LockDoor>("Lock Door");
    ASSERT_TRUE(hero && key && door);
    // The order matters: the hero has to be dead before the key comes down, otherwise he would
    // collect it.
    ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::DEAD; }));
    ASSERT_TRUE(level.RunUntil([&] { return key->transform().position().y < -1.5f; }));
    // Half a second more at 60 frames per second, so that the key has time to touch him before the
    // checks that nothing happened.
    level.Run(30);
    EXPECT_FALSE(key->IsCollect());
    EXPECT_FALSE(door->IsDoorOpen());
}

TEST(LockDoorTest, AKeyThatFallsIntoWaterDissolvesAndLosesTheLevel) {
    HazardLevel level("Scenes/Tests/Hazards/KeyInWater");
    auto* key = level.Find<BoltfallGame::LockDoorKey>("Door Key");
    auto* door = level.Find<BoltfallGame::LockDoor>("Lock Door");
    ASSERT_TRUE(key && door);
    // Copied before the run, because the key is destroyed in it and its objSmoke can no longer be
    // read afterwards. The smoke has to outlive the key.
    engine::Ref<engine::GameObject> smoke = key->objSmoke;
    engine::Ref<BoltfallGame::LockDoorKey> held(key);
    ASSERT_TRUE(level.RunUntil([&] { return level.Lost(); }));
    // The loss is reported before the key object is gone; these frames let its destruction take
    // place.
    level.Run(2);
    EXPECT_FALSE(held) << "the key is gone";
    ASSERT_TRUE(smoke);
    EXPECT_TRUE(smoke->activeInHierarchy());
    EXPECT_FALSE(door->IsDoorOpen());
}

}  // namespace
