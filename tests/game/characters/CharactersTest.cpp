// The hero and the girls in small levels of the shipped templates, driven by the engine loop:
// sight after a landing, winning girls over, deaths by lava and the dead zone, falling off a
// ledge and reversing at a wall.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "tests/game/characters/CharacterLevel.h"

using namespace chartest;
using BoltfallGame::Character;
using STATE = Character::STATE;

namespace {

// One meeting from start to win. Sight makes the hero faster but leaves the run undecided; only
// the touch puts both figures in WIN and fills the target count.
TEST(HeroAndGirlTest, TheHeroSeesTheGirlSpeedsUpTouchesHerAndTheLevelIsWon) {
    CharacterLevel level("Scenes/Tests/Characters/HeroMeetsGirl");
    Character* hero = level.Find("Hero");
    Character* girl = level.Find("Girl");
    ASSERT_TRUE(hero && girl);
    EXPECT_EQ(level.game->GetMaxTarget(), 1);
    EXPECT_EQ(hero->GetState(), STATE::WALK);
    // This speed of 1 is the baseline: the wait below takes any higher value as the sign that he
    // has seen her.
    EXPECT_FLOAT_EQ(hero->Speed(), 1.f);

    // He starts above the floor: the landing makes everyone look, and he sees her.
    ASSERT_TRUE(level.RunUntil([&] { return hero->Speed() > 1.f; }));
    EXPECT_FLOAT_EQ(hero->Speed(), hero->startSpeed * 3);
    EXPECT_EQ(hero->GetState(), STATE::WALK);
    EXPECT_EQ(hero->direction.x, 1.f);
    EXPECT_EQ(level.game->GetRunState(), BaseGame::BaseGame::RunState::RUNNING);

    ASSERT_TRUE(level.RunUntil([&] { return level.Won(); }));
    EXPECT_EQ(hero->GetState(), STATE::WIN);
    EXPECT_EQ(girl->GetState(), STATE::WIN) << "her side of the touch leaves her won over";
    EXPECT_EQ(level.game->GetTarget(), 1);
    EXPECT_EQ(girl->gameObject().layer(), engine::LayerMask::NameToLayer("Ghost"));
}

TEST(HeroAndGirlTest, TwoGirlsNeedTwoTargets) {
    CharacterLevel level("Scenes/Tests/Characters/TwoGirls");
    Character* first = level.Find("Girl A");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(level.game->GetMaxTarget(), 2);
    // Waiting on the first girl's state stops the level between the two wins, while the count is
    // still 1 of 2.
    ASSERT_TRUE(level.RunUntil([&] { return first->GetState() == STATE::WIN; }));
    EXPECT_EQ(level.game->GetTarget(), 1);
    EXPECT_FALSE(level.Won()) << "one girl of two";
    ASSERT_TRUE(level.RunUntil([&] { return level.Won(); }));
    EXPECT_EQ(level.game->GetTarget(), 2);
}

TEST(HeroAndGirlTest, LavaKillsTheGirlAndLosesAtOnceButTheHeroOnlyWhenHisDeathHasPlayed) {
    struct Case {
        const char* scene;
        const char* victim;
        // Whether the level is already lost in the frame the victim is first seen DEAD.
        bool losesAtOnce;
    };
    for (const Case& c : {Case{"Scenes/Tests/Characters/LavaOnGirl", "Girl", true},
                          Case{"Scenes/Tests/Characters/LavaOnHero", "Hero", false}}) {
        SCOPED_TRACE(c.scene);
        CharacterLevel level(c.scene);
        Character* victim = level.Find(c.victim);
        ASSERT_NE(victim, nullptr);
        ASSERT_TRUE(level.RunUntil([&] { return victim->GetState() == STATE::DEAD; }));
        EXPECT_TRUE(victim->IsDead());
        EXPECT_EQ(victim->gameObject().layer(), engine::LayerMask::NameToLayer("Ghost"));
        // No frame runs between the wait above and this check, so it tells an immediate loss from
        // one that follows the death animation.
        EXPECT_EQ(level.Lost(), c.losesAtOnce);
        if (!c.losesAtOnce) {
            ASSERT_TRUE(level.RunUntil([&] { return level.Lost(); })) << "the death animation ends the level";
        }
        // DEAD is final.
        victim->TriggerWin();
        EXPECT_EQ(victim->GetState(), STATE::DEAD);
    }
}

TEST(WalkingTest, AWalkerSteppingOffALedgeFallsWalksOnAndEveryoneLooksAgain) {
    CharacterLevel level("Scenes/Tests/Characters/Ledge");
    Character* hero = level.Find("Hero");
    Character* girl = level.Find("Girl");
    ASSERT_TRUE(hero && girl);
    level.Run(10);
    EXPECT_EQ(hero->GetState(), STATE::WALK) << "standing on the upper floor";
    EXPECT_EQ(girl->GetState(), STATE::IDLE);

    ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::FALL; }));
    // Above -1.2 he has hardly left the upper floor, so FALL came with the first drop and not on
    // the way down to below -1.9.
    EXPECT_GT(hero->transform().position().y, -1.2f) << "the first descending step falls";
    ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() != STATE::FALL; }));
    EXPECT_EQ(hero->GetState(), STATE::WALK);
    EXPECT_LT(hero->transform().position().y, -1.9f) << "landed on the lower floor";
    // The landing made every character look both ways: the girl saw the hero and walks to him.
    EXPECT_EQ(girl->GetState(), STATE::WALK);
    // He landed on her left, so her direction is -1; her speed triples on sight as the hero's
    // does.
    EXPECT_EQ(girl->direction.x, -1.f);
    EXPECT_FLOAT_EQ(girl->Speed(), girl->startSpeed * 3);
    ASSERT_TRUE(level.RunUntil([&] { return level.Won(); }));
}

TEST(WalkingTest, ABlockedWalkerReverses) {
    CharacterLevel level("Scenes/Tests/Characters/BlockedWalker");
    Character* hero = level.Find("Hero");
    ASSERT_NE(hero, nullptr);
    // He sets out to the right, so a negative direction marks the turn, and the position read
    // after it is where he turned.
    ASSERT_TRUE(level.RunUntil([&] { return hero->direction.x < 0; }));
    EXPECT_EQ(hero->GetState(), STATE::WALK);
    EXPECT_LT(hero->transform().position().x, 3.6f - 0.2f) << "stopped by the wall";
    const float turnedAt = hero->transform().position().x;
    // Thirty frames are half a second. Moving more than 0.3 back takes over 0.6 units a second on
    // average, which a walker jittering at the wall would not reach.
    level.Run(30);
    EXPECT_LT(hero->transform().position().x, turnedAt - 0.3f) << "walking back";
}

TEST(WalkingTest, TheHeroWalkingIntoTheDeadZoneLosesTheLevel) {
    CharacterLevel level("Scenes/Tests/Characters/IntoTheVoid");
    Character* hero = level.Find("Hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return level.Lost(); }));
    // By the time the level is lost the dead zone has switched his object off.
    EXPECT_FALSE(hero->gameObject().activeSelf());
}

TEST(DeathTest, FireAndFreezeKillAfterTheirOwnTimeAndOnlyOnce) {
    for (const bool fire : {true, false}) {
        SCOPED_TRACE(fire ? "fire" : "freeze");
        CharacterLevel level("Scenes/Tests/Characters/BlockedWalker");
        Character* hero = level.Find("Hero");
        ASSERT_NE(hero, nullptr);
        // The trigger is pulled twice in the same frame; everything checked below has to come out
        // as it would for one call.
        fire ? hero->TriggerOnFire() : hero->TriggerOnFreeze();
        fire ? hero->TriggerOnFire() : hero->TriggerOnFreeze();
        // Burning only flails (the state stays); freezing stops him at once.
        EXPECT_EQ(hero->GetState(), fire ? STATE::WALK : STATE::FREEZE);
        if (fire) {
            // Fire leaves the state at WALK, so the face is what shows that the trigger took
            // effect.
            EXPECT_EQ(hero->GetCharacterTemplate()->GetFace(), BoltfallGame::CharacterTemplate::FaceID::FIRE);
        } else {
            ASSERT_TRUE(level.RunUntil([&] { return hero->animator->speed == 0; })) << "frozen still";
        }
        ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::DEAD; }));
        // Freezing brought the speed down to 0. It has to be 1 again by now, or the death
        // animation would stand still and its end would not come.
        EXPECT_FLOAT_EQ(hero->animator->speed, 1.f) << "the death plays";
        EXPECT_TRUE(level.RunUntil([&] { return level.Lost(); }));
    }
}

}  // namespace
