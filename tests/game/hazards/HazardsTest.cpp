// Bombs, spikes, saws, spring walls, heavy obstacles, toilets and the chair in small levels of the
// shipped templates, driven by the engine loop.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/ProjectSettings.h"
#include "src/game/characters/Character.h"
#include "src/game/characters/Human.h"
#include "src/game/framework/SceneObjectPool.h"
#include "src/game/hazards/Bomb.h"
#include "src/game/hazards/BoucingWall.h"
#include "src/game/hazards/ChairItem.h"
#include "src/game/hazards/GroundSkipes.h"
#include "src/game/hazards/SpinSaw.h"
#include "src/game/mechanics/ObstacleItem.h"
#include "src/game/mechanics/Toilet.h"
#include "tests/game/hazards/HazardLevel.h"

using namespace hazardtest;
using BoltfallGame::Bomb;
using BoltfallGame::Character;
using Zandor::ExSoundIDs;
using STATE = Character::STATE;

namespace {

// Counts the hit effects now active in the level's pool. A level without that pool counts as 0, so
// a test that expects one effect fails on the number instead of reading through a null pointer.
int HitEffectsShown(const HazardLevel& level) {
    const auto* pool = level.game->GetPool(BoltfallGame::Game::PoolId::HIT_FX);
    return pool ? static_cast<int>(pool->ActiveCount()) : 0;
}

// Both bombs must go off in the same frame. The wait ends as soon as either reports, and
// everything after it is checked without another step, so a partner that exploded one frame later
// would fail the test.
TEST(BombTest, TwoBombsThatCollideBothExplodeWithTwoBangs) {
    HazardLevel level("Scenes/Tests/Hazards/TwoBombs");
    Bomb* low = level.Find<Bomb>("Bomb Low");
    Bomb* high = level.Find<Bomb>("Bomb High");
    ASSERT_TRUE(low && high);
    // Either bomb may end the wait. Waiting for both would also accept two explosions that lie
    // many frames apart.
    ASSERT_TRUE(level.RunUntil([&] { return low->IsExplode() || high->IsExplode(); }));
    EXPECT_TRUE(low->IsExplode());
    EXPECT_TRUE(high->IsExplode());
    EXPECT_EQ(level.Playing(ExSoundIDs::SFX_ELECTRIC_EXPLOSION), 2);
    // Each bomb's own object is switched off, yet its objExp must be active in the hierarchy. An
    // object under an inactive parent is not, so the explosion can't still hang below the bomb.
    for (Bomb* b : {low, high}) {
        EXPECT_FALSE(b->gameObject().activeSelf());
        // The explosion stays in the level where the bomb was.
        ASSERT_TRUE(b->objExp);
        EXPECT_TRUE(b->objExp->activeInHierarchy());
        EXPECT_NEAR(glm::length(b->objExp->transform().position() - b->transform().position()), 0.f, 1e-3f);
    }
    EXPECT_TRUE(level.Running()) << "the explosions hurt nobody";
}

// The order of events matters: the spikes must have killed the girl before the bomb arrives. The
// first wait fixes that moment, and the checks on the loss and the spikes are made there, while
// later frames belong to the bomb alone.
TEST(BombTest, ABombFallingOnADeadGirlNeitherKillsNorExplodes) {
    HazardLevel level("Scenes/Tests/Hazards/BombOnDeadGirl");
    Character* girl = level.Find<Character>("Girl");
    Bomb* bomb = level.Find<Bomb>("Bomb");
    auto* spikes = level.Find<BoltfallGame::GroundSkipes>("Spikes");
    ASSERT_TRUE(girl && bomb && spikes);
    ASSERT_TRUE(level.RunUntil([&] { return girl->GetState() == STATE::DEAD; }));
    EXPECT_TRUE(level.Lost()) << "a girl's death loses at once";
    EXPECT_FALSE(spikes->gameObject().activeSelf()) << "vanishing spikes go after their kill";
    // The bomb lands on her and comes to rest.
    ASSERT_TRUE(level.RunUntil([&] { return bomb->transform().position().y < -1.5f; }));
    // Passing the height only shows that the bomb has come down. Sixty more frames give a late
    // reaction to the contact time to show itself.
    level.Run(60);
    EXPECT_FALSE(bomb->IsExplode());
    EXPECT_TRUE(bomb->gameObject().activeSelf());
    EXPECT_EQ(level.Playing(ExSoundIDs::SFX_ELECTRIC_EXPLOSION), 0);
}

// The spikes and the bomb must react to the same contact: the spikes are already off and one hit
// effect is showing in the very frame in which the bomb first reports its explosion.
TEST(BombTest, ABombFallingOnSpikesTearsThemAwayAndExplodes) {
    HazardLevel level("Scenes/Tests/Hazards/BombOnSpikes");
    Bomb* bomb = level.Find<Bomb>("Bomb");
    auto* spikes = level.Find<BoltfallGame::GroundSkipes>("Spikes");
    ASSERT_TRUE(bomb && spikes);
    ASSERT_TRUE(level.RunUntil([&] { return bomb->IsExplode(); }));
    EXPECT_FALSE(spikes->gameObject().activeSelf());
    EXPECT_EQ(HitEffectsShown(level), 1);
    EXPECT_EQ(level.Playing(ExSoundIDs::SFX_ELECTRIC_EXPLOSION), 1);
}

// The saws hold the loop through a count in the sound system. It stands at 2 with both present,
// and the loop may stop only when the last share is given back.
TEST(SpinSawTest, TwoSawsShareOneLoopThatStopsOnlyWhenBothAreGone) {
    HazardLevel level("Scenes/Tests/Hazards/TwoSaws");
    std::vector<BoltfallGame::SpinSaw*> saws = level.world.FindObjectsOfType<BoltfallGame::SpinSaw>();
    ASSERT_EQ(saws.size(), 2u);
    // Reads the sound system anew at each call, so the same lambda serves before and after each
    // saw is destroyed. A loop source that does not exist counts as silent.
    auto looping = [&] { return level.sound->spikeSpinLoop && level.sound->spikeSpinLoop->IsPlaying(); };
    EXPECT_TRUE(looping());
    EXPECT_EQ(level.sound->spikeSpinCount, 2);

    // The blade runs up its rail and turns at the top.
    BoltfallGame::SpinSaw* saw = saws[0];
    // The wait stops in the frame of the turn, where the blade stands exactly at the end of its
    // way. A check some frames later would find it on the way down, with a local height below
    // movingDistance.
    ASSERT_TRUE(level.RunUntil([&] { return !saw->IsGoingUp(); }));
    EXPECT_FLOAT_EQ(saw->MovingTime(), 1.f);
    EXPECT_NEAR(saw->transform().localPosition().y, saw->movingDistance, 1e-4f);
    EXPECT_FLOAT_EQ(saw->objNextPos->localScale().y, saw->movingDistance);

    level.world.Destroy(&saws[0]->gameObject());
    // The frames after Destroy let the saw's removal run its course before the loop is looked at.
    level.Run(2);
    EXPECT_TRUE(looping()) << "the other saw still spins";
    level.world.Destroy(&saws[1]->gameObject());
    level.Run(2);
    EXPECT_FALSE(looping());
    // Silence alone is not enough: the count must be back at exactly 0, which also rules out a saw
    // that gave up its share twice and left it negative.
    EXPECT_EQ(level.sound->spikeSpinCount, 0);
}

// Contact with the blade is enough here: the girl's death brings one hit effect and the loss of
// the level in the same frame.
TEST(SpinSawTest, AWalkerRunningIntoABladeDies) {
    HazardLevel level("Scenes/Tests/Hazards/SawKills");
    Character* girl = level.Find<Character>("Girl");
    ASSERT_NE(girl, nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return girl->GetState() == STATE::DEAD; }));
    EXPECT_EQ(HitEffectsShown(level), 1);
    EXPECT_TRUE(level.Lost());
}

// The heavy ball must push the wall to the cap of 0.25, while the light one stays below it at 0.1.
// Each scene gets a fresh level, so no movement carries over from one case to the next.
TEST(SpringWallTest, TheWallGivesWayByTheMassShareUpToTheCapAndSpringsBack) {
    struct Case {
        const char* scene;
        float give;
    };
    for (const Case& c : {Case{"Scenes/Tests/Hazards/SpringWallHeavy", 0.25f},
                          Case{"Scenes/Tests/Hazards/SpringWallLight", 0.1f}}) {
        SCOPED_TRACE(c.scene);
        HazardLevel level(c.scene);
        auto* wall = level.Find<BoltfallGame::BoucingWall>("Spring Wall");
        ASSERT_NE(wall, nullptr);
        // A copy of the position taken before the hit. Both the size of the give and the return
        // are measured against it.
        const engine::Vec3 rest = wall->transform().position();
        // The wait ends in the first frame of the spring, when SpringPos already holds the full
        // give. The wall itself may still be on its way there, so its position is only required to
        // have moved to the right.
        ASSERT_TRUE(level.RunUntil([&] { return wall->IsSpringing(); }));
        // The ball came from the left of the origin's direction test: the wall gives way to the right.
        EXPECT_NEAR(wall->SpringPos().x - rest.x, c.give, 1e-4f);
        EXPECT_NEAR(wall->SpringPos().y, rest.y, 1e-4f);
        EXPECT_GT(wall->transform().position().x, rest.x);
        EXPECT_EQ(level.Playing(ExSoundIDs::SFX_SPRING_BOUNCE), 1);
        ASSERT_TRUE(level.RunUntil([&] { return !wall->IsSpringing(); }));
        // The wall must end where it began, within a hundred-thousandth of a unit, or repeated
        // hits would slowly shift it.
        EXPECT_NEAR(glm::length(wall->transform().position() - rest), 0.f, 1e-5f);
    }
}

// The same girl and anvil are set up in two scenes, and only the outcome of the fall differs. A
// kill must bring one anvil sound, one hit effect and the loss; a slow landing must bring none of
// the sound and leave the run going.
TEST(ObstacleTest, AnAnvilKillsOnlyWhenItFallsFasterThanTheLimit) {
    struct Case {
        const char* scene;
        bool kills;
    };
    for (const Case& c :
         {Case{"Scenes/Tests/Hazards/SlowAnvil", false}, Case{"Scenes/Tests/Hazards/FastAnvil", true}}) {
        SCOPED_TRACE(c.scene);
        HazardLevel level(c.scene);
        Character* girl = level.Find<Character>("Girl");
        auto* anvil = level.Find<BoltfallGame::ObstacleItem>("Anvil");
        ASSERT_TRUE(girl && anvil);
        if (c.kills) {
            ASSERT_TRUE(level.RunUntil([&] { return girl->GetState() == STATE::DEAD; }));
            EXPECT_EQ(level.Playing(ExSoundIDs::SFX_ANVIL), 1);
            EXPECT_EQ(HitEffectsShown(level), 1);
            EXPECT_TRUE(level.Lost());
        } else {
            // It settles on her head and stays there.
            ASSERT_TRUE(level.RunUntil([&] { return glm::length(anvil->body->velocity()) < 0.01f; }));
            // Lasting contact must not kill either, so the anvil gets sixty more frames on her
            // before her state is read.
            level.Run(60);
            EXPECT_EQ(girl->GetState(), STATE::IDLE);
            EXPECT_LT(anvil->transform().position().y, girl->transform().position().y + 1.3f)
                << "resting on her";
            EXPECT_EQ(level.Playing(ExSoundIDs::SFX_ANVIL), 0);
            EXPECT_TRUE(level.Running());
        }
    }
}

TEST(ObstacleTest, ARollingRockKillsWhoItRollsIntoAndLeavesByTheDeadZone) {
    HazardLevel level("Scenes/Tests/Hazards/RockRollsOver");
    Character* girl = level.Find<Character>("Girl");
    auto* rock = level.Find<BoltfallGame::ObstacleItem>("Rolling Rock");
    ASSERT_TRUE(girl && rock);
    ASSERT_TRUE(level.RunUntil([&] { return girl->GetState() == STATE::DEAD; }));
    // The impact sound may be any of three clips. Adding them up makes the test independent of the
    // choice and still demands exactly one sound, since two different clips would give 2.
    int impacts = 0;
    for (auto id :
         {ExSoundIDs::SFX_IMPACT_HARD_1, ExSoundIDs::SFX_IMPACT_HARD_2, ExSoundIDs::SFX_IMPACT_HARD_3})
        impacts += level.Playing(id);
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(level.Playing(ExSoundIDs::SFX_ANVIL), 0);
    // It rolls on over her and off the floor's end into the dead zone.
    ASSERT_TRUE(level.RunUntil([&] { return rock->IsDeleted(); }));
}

// Follows the toilet through its stages: occupied while the girl is flushing, then hidden with her
// object switched off and the level lost.
TEST(ObstacleTest, AToiletFlushesTheFirstWalkerAndThenHides) {
    HazardLevel level("Scenes/Tests/Hazards/Toilet");
    Character* girl = level.Find<Character>("Girl");
    auto* toilet = level.Find<BoltfallGame::Toilet>("Toilet");
    ASSERT_TRUE(girl && toilet);
    ASSERT_TRUE(level.RunUntil([&] { return girl->GetState() == STATE::FLUSHING; }));
    EXPECT_TRUE(toilet->IsOccupied());
    EXPECT_FALSE(toilet->IsHidden());
    EXPECT_EQ(level.Playing(ExSoundIDs::SFX_TOILET_FLUSH), 1);
    // Read in the frame in which flushing is first seen, so by then she must already stand at the
    // flush point, give or take 0.05.
    EXPECT_NEAR(girl->transform().position().x, toilet->flushPoint->position().x, 0.05f);
    ASSERT_TRUE(level.RunUntil([&] { return toilet->IsHidden(); }));
    EXPECT_FALSE(girl->gameObject().activeSelf()) << "flushed away";
    EXPECT_TRUE(level.Lost()) << "a flushed girl is a lost girl";
    // The template's "hide" shrinks the toilet away.
    level.Run(40);
    EXPECT_LT(toilet->animator->transform().localScale().x, 0.05f);
}

// The first pass must free the girl completely. She is then tied again by hand, so that the second
// pass can show that a used chair does nothing more.
TEST(ChairTest, TheHeroPassingTheChairTwiceFreesTheGirlOnce) {
    HazardLevel level("Scenes/Tests/Hazards/ChairTwice");
    Character* hero = level.Find<Character>("Hero");
    Character* girl = level.Find<Character>("Girl");
    auto* chair = level.Find<BoltfallGame::ChairItem>("Chair");
    ASSERT_TRUE(hero && girl && chair);
    EXPECT_EQ(girl->GetState(), STATE::CHAIR_TIED);
    EXPECT_EQ(level.game->GetMaxTarget(), 1) << "a girl on a chair is a target";

    ASSERT_TRUE(level.RunUntil([&] { return chair->IsUntied(); }));
    EXPECT_EQ(girl->GetState(), STATE::IDLE);
    EXPECT_FALSE(chair->rope->activeSelf());
    // She becomes a sibling of the chair instead of its child; otherwise the tipping chair would
    // carry her along.
    EXPECT_EQ(girl->transform().parent(), chair->transform().parent()) << "she leaves the chair";
    EXPECT_EQ(girl->body->bodyType(), engine::RigidbodyType2D::Dynamic);
    level.Run(40);
    engine::GameObject* model = chair->chairAnimator->gameObject().Find("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_LT(model->transform().localEulerAngles().z, -60.f) << "the chair tipped over";

    // Tie her again: the hero's way back past the chair must leave her so.
    girl->tieState = Character::TIED_STATE::CHAIR_TIED;
    girl->SetState(STATE::CHAIR_TIED);
    // The turn has to come first: a position left of -1.5 means a second pass only once the hero
    // is walking left.
    ASSERT_TRUE(level.RunUntil([&] { return hero->direction.x < 0; })) << "turned at the wall";
    ASSERT_TRUE(level.RunUntil([&] { return hero->transform().position().x < -1.5f; }))
        << "back past the chair";
    EXPECT_EQ(girl->GetState(), STATE::CHAIR_TIED);
}

}  // namespace
