// The opponents, their projectiles and the figures characters turn into, in small levels of the
// shipped templates driven by the engine loop.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "src/game/characters/BadBoySpawner.h"
#include "src/game/characters/Opponent.h"
#include "src/game/characters/Prisoner.h"
#include "src/game/characters/SubChar.h"
#include "src/game/characters/Zombie.h"
#include "src/game/mechanics/HandTutorialPath.h"
#include "src/game/projectiles/Booger.h"
#include "src/game/projectiles/Football.h"
#include "tests/game/characters/CharacterLevel.h"

using namespace chartest;
using BoltfallGame::Character;
using BoltfallGame::Opponent;
using STATE = Character::STATE;

namespace {

// Headless frames advance a fixed 1/60 s of game time.
constexpr int kOneSecond = 60;

// Null when the name belongs to a character that is no Opponent, or to nobody, in which case Find
// has already recorded a failure. The tests assert on the result before using it.
Opponent* FindOpponent(CharacterLevel& level, const char* name) {
    return dynamic_cast<Opponent*>(level.Find(name));
}

// One level per row: the opponent reaches its attacking state with the victim as target, the
// victim reaches its suffering state or disappears, and then the level is either lost or still
// open three seconds later.
TEST(OpponentTest, EachOpponentGoesForItsVictimAndTheLevelIsDecided) {
    struct Case {
        const char* scene;
        const char* opponent;
        STATE attacks;  // the state the opponent reaches on seeing or touching
        const char* victim;
        STATE suffers;  // NONE: turned into a figure (deactivated)
        bool lost;
    };
    // The victim decides the opponent's move: BullyGuy throws at the hero (ATTACK) but seizes the
    // girl (GRAB), and TopHatGuy attacks him but courts her (GIVE).
    const Case cases[] = {
        {"BoogerOnHero", "BullyGuy", STATE::ATTACK, "Hero", STATE::PANIC, false},
        {"FootballOnHero", "FootballPlayer", STATE::ATTACK, "Hero", STATE::IN_PAIN, true},
        {"SandwichOnHero", "TopHatGuy", STATE::ATTACK, "Hero", STATE::NONE, true},
        {"PoisonOnGirl", "MadScientist", STATE::ATTACK, "Girl", STATE::NONE, true},
        {"SoliderPunchesHero", "Solider", STATE::ATTACK, "Hero", STATE::DEAD, true},
        {"BullyGrabsGirl", "BullyGuy", STATE::GRAB, "Girl", STATE::DETECTED, true},
        {"PrisonerGrabsGirl", "Prisoner", STATE::GRAB, "Girl", STATE::DETECTED, true},
        {"TopHatCourtsGirl", "TopHatGuy", STATE::GIVE, "Girl", STATE::SLAP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string path = std::string("Scenes/Tests/Characters/") + c.scene;
        // Templates, clips and pools that fit together say nothing while the level plays.
        engine::LogCapture log;
        // Built after the capture, so errors and warnings from loading the scene count at the end
        // as well.
        CharacterLevel level(path.c_str());
        Opponent* opponent = FindOpponent(level, c.opponent);
        // A handle: a character turned into a figure is deleted and destroyed.
        engine::Ref<Character> victim = level.Find(c.victim);
        ASSERT_TRUE(opponent && victim);
        EXPECT_EQ(opponent->GetRole(), BoltfallGame::ROLE::BAD_BOY);
        // Girls are what the maximum counts: 1 in the rows with a girl, 0 where the hero is the
        // victim.
        EXPECT_EQ(level.game->GetMaxTarget(), victim->GetRole() == BoltfallGame::ROLE::GIRL ? 1 : 0)
            << "an opponent is no target";

        ASSERT_TRUE(level.RunUntil([&] { return opponent->GetState() == c.attacks; }));
        EXPECT_EQ(opponent->GetTarget(), victim.Get());
        // Turning into a figure leaves no state to wait for. The handle is tested first, because
        // once the victim is destroyed there is no object to ask for activeSelf.
        if (c.suffers == STATE::NONE)
            ASSERT_TRUE(level.RunUntil([&] { return !victim || !victim->gameObject().activeSelf(); }));
        else
            ASSERT_TRUE(level.RunUntil([&] { return victim->GetState() == c.suffers; }));
        if (c.lost) {
            EXPECT_TRUE(level.RunUntil([&] { return level.Lost(); }));
        } else {
            // Only the booger row comes here: a panicking hero is alive, so 180 frames must pass
            // without a decision.
            level.Run(3 * kOneSecond);
            EXPECT_FALSE(level.game->HasEnd());
        }
        EXPECT_EQ(log.Errors() + log.Warnings(), 0) << log.Text();
    }
}

TEST(ProjectileTest, ABoogerSticksToTheHeroAndNeverDissolves) {
    CharacterLevel level("Scenes/Tests/Characters/BoogerOnHero");
    // boogerDummy, the point the booger hangs from, is reached through Zombie, which the hero has
    // to be.
    auto* hero = dynamic_cast<BoltfallGame::Zombie*>(level.Find("Hero"));
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::PANIC; }));
    EXPECT_FLOAT_EQ(hero->Speed(), hero->startSpeed * 4) << "he runs";
    auto* booger = level.world.FindObjectOfType<BoltfallGame::Booger>();
    ASSERT_NE(booger, nullptr);
    EXPECT_TRUE(booger->IsHitCharacter());
    EXPECT_EQ(booger->transform().parent(), hero->boogerDummy.Get());
    // Two more seconds show that the booger stays: a spent football fades and returns to its pool,
    // this one keeps its parent and stays whole.
    level.Run(2 * kOneSecond);
    EXPECT_TRUE(booger->gameObject().activeSelf());
    EXPECT_EQ(booger->transform().parent(), hero->boogerDummy.Get());
    EXPECT_LE(booger->meshRenderer->DissolveAmount(), 0.f);
}

TEST(ProjectileTest, AFootballBouncesBackTheWayItCameFallsAndDissolves) {
    CharacterLevel level("Scenes/Tests/Characters/FootballOnHero");
    Character* hero = level.Find("Hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::IN_PAIN; }));
    EXPECT_EQ(hero->gameObject().layer(), engine::LayerMask::NameToLayer("Ghost"));
    auto* ball = level.world.FindObjectOfType<BoltfallGame::Football>();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->HasExploded());
    const engine::Vec3 hit = ball->transform().position();
    // Fifteen frames, a quarter of a second, have to carry the ball more than 0.1 to the left, the
    // way it came.
    level.Run(kOneSecond / 4);
    EXPECT_LT(ball->transform().position().x, hit.x - 0.1f) << "back towards the thrower";
    EXPECT_LT(ball->transform().position().y, hit.y) << "and falling";
    EXPECT_FALSE(ball->hitCollider->enabled());
    EXPECT_TRUE(ball->groundCollider->enabled());
    // Waiting for the half-dissolved ball first proves that it fades; the deactivation alone would
    // also fit a ball that just vanished.
    ASSERT_TRUE(level.RunUntil([&] { return ball->meshRenderer->DissolveAmount() > 0.5f; }));
    ASSERT_TRUE(level.RunUntil([&] { return !ball->gameObject().activeSelf(); })) << "back in its pool";
    EXPECT_EQ(level.game->GetPool(BoltfallGame::Game::PoolId::FOOTBALL)->ReadyCount(), 1u);
    EXPECT_FALSE(level.Lost()) << "the level is lost only when his fall has played";
    EXPECT_TRUE(level.RunUntil([&] { return level.Lost(); }));
}

TEST(ProjectileTest, AThrowFliesThroughATiedGirlAndNeverHitsItsThrower) {
    CharacterLevel level("Scenes/Tests/Characters/ThrowPastTiedGirl");
    Character* bully = level.Find("BullyGuy");
    Character* girl = level.Find("Girl");
    Character* hero = level.Find("Hero");
    ASSERT_TRUE(bully && girl && hero);
    EXPECT_EQ(girl->GetState(), STATE::TIE_UP);
    // His panic is the sign that the booger arrived, so both states below are read after it has
    // passed the girl.
    ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::PANIC; }));
    EXPECT_EQ(girl->GetState(), STATE::TIE_UP) << "the booger passed through her";
    EXPECT_EQ(bully->GetState(), STATE::ATTACK) << "it left its thrower alone";
    // The booger on the hero stays active and is not handed back, hence 1.
    EXPECT_TRUE(level.game->GetPool(BoltfallGame::Game::PoolId::BOOGER)->ActiveCount() == 1u);
}

TEST(OpponentTest, ASoliderTouchingTheHeroLocksThePinsAndPunchesHim) {
    CharacterLevel level("Scenes/Tests/Characters/SoliderPunchesHero");
    Opponent* soldier = FindOpponent(level, "Solider");
    Character* hero = level.Find("Hero");
    auto* hand = level.world.FindObjectOfType<BoltfallGame::HandTutorialPath>();
    ASSERT_TRUE(soldier && hero && hand);
    using HAND = BoltfallGame::HandTutorialPath::STATE;
    ASSERT_TRUE(level.RunUntil([&] { return soldier->GetState() == STATE::CHASING; }))
        << "seeing only chases";
    // The hand must be out now, otherwise finding it hidden once the attack starts would prove
    // nothing.
    EXPECT_NE(hand->GetState(), HAND::HIDE);
    ASSERT_TRUE(level.RunUntil([&] { return soldier->GetState() == STATE::ATTACK; }));
    EXPECT_EQ(hand->GetState(), HAND::HIDE) << "the pins are locked: the hand is put away";
    // IsWaitingLose is the lock: it is set with the attack and keeps him in ATTACK even after the
    // level is lost.
    EXPECT_TRUE(soldier->IsWaitingLose());
    ASSERT_TRUE(level.RunUntil([&] { return hero->GetState() == STATE::DEAD; }));
    EXPECT_FALSE(level.Lost()) << "his death plays first";
    EXPECT_TRUE(level.RunUntil([&] { return level.Lost(); }));
    EXPECT_EQ(soldier->GetState(), STATE::ATTACK) << "the lock holds it";
}

TEST(OpponentTest, ATopHatGuyCourtingAGirlIsSlappedAndTheLevelIsLostAfterItsTimer) {
    CharacterLevel level("Scenes/Tests/Characters/TopHatCourtsGirl");
    Opponent* suitor = FindOpponent(level, "TopHatGuy");
    Character* girl = level.Find("Girl");
    ASSERT_TRUE(suitor && girl);
    ASSERT_TRUE(level.RunUntil([&] { return suitor->GetState() == STATE::CHASING; }));
    EXPECT_EQ(suitor->GetTarget(), nullptr) << "seeing her makes her no target yet";
    ASSERT_TRUE(level.RunUntil([&] { return suitor->GetState() == STATE::GIVE; }));
    EXPECT_TRUE(suitor->IsWaitingLose());
    engine::GameObject* heart = level.world.FindObject("Heart");
    ASSERT_NE(heart, nullptr);
    // The parent is asserted before its name is read, since a heart without a parent would give a
    // null pointer.
    ASSERT_NE(heart->transform().parent(), nullptr);
    EXPECT_EQ(heart->transform().parent()->gameObject().name(), "LeftHand");
    ASSERT_TRUE(level.RunUntil([&] { return girl->GetState() == STATE::SLAP; }));
    // Her SLAP is awaited before his BEING_SLAP, and the lock set with GIVE has to last through
    // both.
    ASSERT_TRUE(level.RunUntil([&] { return suitor->GetState() == STATE::BEING_SLAP; }));
    EXPECT_TRUE(suitor->IsWaitingLose()) << "the lock stays set";
    // Thirty frames after the slap the level must still be open, which separates a loss by timer
    // from one on contact.
    level.Run(kOneSecond / 2);
    EXPECT_FALSE(level.Lost()) << "not before the slapped timer";
    EXPECT_TRUE(level.RunUntil([&] { return level.Lost(); }));
}

TEST(OpponentTest, APoisonedGirlTurnsIntoADuckAndTheLevelIsLostWhenTheDuckIsDone) {
    CharacterLevel level("Scenes/Tests/Characters/PoisonOnGirl");
    // A handle rather than a pointer, because the turned girl may be destroyed while the loop
    // still asks about her.
    engine::Ref<Character> girl = level.Find("Girl");
    ASSERT_TRUE(girl);
    ASSERT_TRUE(level.RunUntil([&] { return !girl || !girl->gameObject().activeSelf(); }));
    auto* duck = level.world.FindObjectOfType<BoltfallGame::SubChar>();
    ASSERT_NE(duck, nullptr);
    EXPECT_EQ(duck->gameObject().name(), "Duck");
    EXPECT_NEAR(duck->transform().position().x, 2.0f, 0.5f) << "where she stood";
    EXPECT_FALSE(level.Lost()) << "the duck shows first";
    // The duck goes through DISSOLVE to DISABLE, and the level is lost with the last step, not
    // when the girl disappears.
    ASSERT_TRUE(level.RunUntil([&] { return duck->GetState() == BoltfallGame::SubChar::STATE::DISSOLVE; }));
    EXPECT_FALSE(level.Lost());
    ASSERT_TRUE(level.RunUntil([&] { return level.Lost(); }));
    EXPECT_EQ(duck->GetState(), BoltfallGame::SubChar::STATE::DISABLE);
    EXPECT_FALSE(duck->gameObject().activeSelf()) << "back in its pool";
}

TEST(OpponentTest, ACaughtGirlRidesInTheGrabbersArms) {
    for (const char* scene :
         {"Scenes/Tests/Characters/BullyGrabsGirl", "Scenes/Tests/Characters/PrisonerGrabsGirl"}) {
        SCOPED_TRACE(scene);
        CharacterLevel level(scene);
        Character* girl = level.Find("Girl");
        ASSERT_NE(girl, nullptr);
        Opponent* grabber = nullptr;
        // The grabber is looked up by type because it has a different name in the two scenes.
        for (Character* c : level.world.FindObjectsOfType<Character>())
            if (auto* o = dynamic_cast<Opponent*>(c)) grabber = o;
        ASSERT_NE(grabber, nullptr);
        ASSERT_TRUE(level.RunUntil([&] { return girl->GetState() == STATE::DETECTED; }));
        // Her display is hung on the grabber's dummyParents and follows it, while her body turns
        // Static, so gravity and contacts no longer move it.
        EXPECT_EQ(girl->display->parent(), grabber->dummyParents.Get());
        EXPECT_EQ(girl->body->bodyType(), engine::RigidbodyType2D::Static);
        EXPECT_FALSE(level.Lost()) << "the grab plays for its timer";
        EXPECT_TRUE(level.RunUntil([&] { return level.Lost(); }));
    }
}

TEST(OpponentTest, AnOpponentKilledByLavaDissolvesAndLeavesTheLevel) {
    CharacterLevel level("Scenes/Tests/Characters/OpponentInLava");
    // The opponent is destroyed at the end of this test, unlike the pooled figures, so it is held
    // by a handle that then reads empty.
    engine::Ref<Opponent> bully = FindOpponent(level, "BullyGuy");
    ASSERT_TRUE(bully);
    ASSERT_TRUE(level.RunUntil([&] { return bully->GetState() == STATE::DEAD; }));
    EXPECT_EQ(bully->gameObject().layer(), engine::LayerMask::NameToLayer("Ghost"));
    EXPECT_LE(bully->meshRenderer->DissolveAmount(), 0.f) << "whole for a second";
    // Caught past 0.4 on the way to destruction, so the dissolve is seen to run; bully is tested
    // first in case it is gone already.
    ASSERT_TRUE(level.RunUntil([&] { return bully && bully->meshRenderer->DissolveAmount() > 0.4f; }));
    ASSERT_TRUE(level.RunUntil([&] { return !bully; })) << "deleted and destroyed";
    // Lava on the girl or the hero loses the level; on an opponent the run goes on.
    EXPECT_FALSE(level.game->HasEnd()) << "a dead opponent decides nothing";
}

TEST(OpponentTest, ASpawnerPlacesItsOpponentWalkingAtItsSpeed) {
    CharacterLevel level("Scenes/Tests/Characters/Spawner");
    auto* spawner = level.world.FindObjectOfType<BoltfallGame::BadBoySpawner>();
    ASSERT_NE(spawner, nullptr);
    auto* spawned = dynamic_cast<BoltfallGame::Prisoner*>(spawner->GetBadBoy());
    ASSERT_NE(spawned, nullptr) << "the one template";
    EXPECT_EQ(spawned->transform().parent(), &spawner->transform());
    EXPECT_EQ(spawned->GetGame(), level.game);
    EXPECT_FLOAT_EQ(spawned->Speed(), 1.5f);
    EXPECT_EQ(spawned->GetState(), STATE::WALK);
    const float x = spawned->transform().position().x;
    level.Run(kOneSecond / 2);
    // Half a second at 1.5 units per second is 0.75, with 0.1 to spare either way.
    EXPECT_NEAR(spawned->transform().position().x, x + 0.75f, 0.1f);
}

// The throw and the punch are started by the animation clip. With no controller no clip plays, so
// the hero is not hurt, the lock is not set and the attack state ends by itself.
TEST(OpponentTest, WithoutAnAnimationControllerTheAttackIsNotLockedAndEndsOnItsTimer) {
    struct Case {
        const char* scene;
        const char* opponent;
        STATE after;  // the hero is alive: the booger thrower idles on, the soldier celebrates anyway
    };
    for (const Case& c : {Case{"Scenes/Tests/Characters/UnanimatedBully", "BullyGuy", STATE::IDLE},
                          Case{"Scenes/Tests/Characters/UnanimatedSolider", "Solider", STATE::WIN}}) {
        SCOPED_TRACE(c.scene);
        CharacterLevel level(c.scene);
        Opponent* opponent = FindOpponent(level, c.opponent);
        Character* hero = level.Find("Hero");
        ASSERT_TRUE(opponent && hero);
        ASSERT_TRUE(level.RunUntil([&] { return opponent->GetState() == STATE::ATTACK; }));
        EXPECT_FALSE(opponent->IsWaitingLose());
        ASSERT_TRUE(level.RunUntil([&] { return opponent->GetState() != STATE::ATTACK; }));
        EXPECT_EQ(opponent->GetState(), c.after);
        EXPECT_FALSE(hero->IsDead()) << "no clip threw or punched";
    }
}

TEST(OpponentTest, AFailedCatchIsLoggedAndOnlyTheGuardedGrabbersLoseAtOnce) {
    struct Case {
        const char* scene;
        bool losesAtOnce;  // the prisoner's failure only stops the catch; its grab timer still loses
    };
    for (const Case& c : {Case{"Scenes/Tests/Characters/BullyWithoutArms", true},
                          Case{"Scenes/Tests/Characters/PrisonerWithoutArms", false}}) {
        SCOPED_TRACE(c.scene);
        CharacterLevel level(c.scene);
        Character* girl = level.Find("Girl");
        ASSERT_NE(girl, nullptr);
        // Opened after the level here, so that just what happens during play is counted.
        engine::LogCapture log;
        // The girl's state does not show a failed catch, so the log line is what the loop waits
        // for.
        ASSERT_TRUE(level.RunUntil([&] { return log.Contains("cannot catch 'Girl'"); }));
        EXPECT_EQ(log.Errors(), 1) << log.Text();
        // The [Zandor] entry and the immediate loss go together: both for the bully, neither for
        // the prisoner.
        EXPECT_EQ(log.Contains("[Zandor]"), c.losesAtOnce) << log.Text();
        EXPECT_NE(girl->GetState(), STATE::DETECTED);
        EXPECT_EQ(level.Lost(), c.losesAtOnce);
        EXPECT_TRUE(level.RunUntil([&] { return level.Lost(); }));
    }
}

TEST(OpponentTest, AFigureTakenFromItsPoolAgainShowsDissolvesAndReportsAgain) {
    CharacterLevel level("Scenes/Tests/Characters/OpponentInLava");
    // The duck pool is set up by hand before the first spawn, since the ducks come from it.
    level.game->InitializeDuckPool();
    BoltfallGame::SubChar* first = nullptr;
    // The second round matters most: it takes back the same figure, which the first left in
    // DISABLE with a dissolve amount of 1, and expects it in DISPLAY and whole.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        level.game->SpawnDuckAt({1.5f, -1.985f, 0}, engine::QuatFromAngleZ(0), false);
        auto* duck = level.world.FindObjectOfType<BoltfallGame::SubChar>();
        ASSERT_NE(duck, nullptr);
        if (!first) first = duck;
        EXPECT_EQ(duck, first) << "the pool's one figure";
        EXPECT_EQ(duck->GetState(), BoltfallGame::SubChar::STATE::DISPLAY);
        EXPECT_LE(duck->meshRenderer->DissolveAmount(), 0.f) << "whole again";
        ASSERT_TRUE(level.RunUntil([&] { return !duck->gameObject().activeSelf(); }));
        EXPECT_EQ(duck->GetState(), BoltfallGame::SubChar::STATE::DISABLE);
        EXPECT_FLOAT_EQ(duck->meshRenderer->DissolveAmount(), 1.f);
        EXPECT_FALSE(level.game->HasEnd()) << "an opponent's figure loses nothing";
    }
}

TEST(OpponentTest, ATiedGirlIsNeitherSeenNorTouchedByAnOpponent) {
    CharacterLevel level("Scenes/Tests/Characters/BullyPassesTiedGirl");
    Opponent* bully = FindOpponent(level, "BullyGuy");
    Character* girl = level.Find("Girl");
    ASSERT_TRUE(bully && girl);
    EXPECT_EQ(girl->GetState(), STATE::CHAIR_TIED);
    // Once it is 0.8 beyond her it has walked right past her, so seeing or touching would already
    // have changed its state.
    ASSERT_TRUE(level.RunUntil(
        [&] { return bully->transform().position().x > girl->transform().position().x + 0.8f; }));
    // A bully that notices a girl ends in GRAB with her as target; WALK and a null target show
    // that this one passed by.
    EXPECT_EQ(bully->GetState(), STATE::WALK) << "the hero's landing made it look, but she hid him";
    EXPECT_EQ(bully->GetTarget(), nullptr);
    EXPECT_EQ(girl->GetState(), STATE::CHAIR_TIED);
    EXPECT_FALSE(level.game->HasEnd());
}

TEST(ProjectileTest, APoisonBottleTurnsWhoStandsOnItsOpenSideAndOnlyAGirlsDuckLoses) {
    struct Case {
        float x;  // where the bottle is dropped
        const char* turned;
        const char* spared;
        bool lost;
    };
    // Dropped beside the wall on her side, both stand within its reach, the wall between it and
    // him; dropped on his other side, she is out of reach.
    for (const Case& c : {Case{-0.25f, "Girl", "Prisoner", true}, Case{1.05f, "Prisoner", "Girl", false}}) {
        SCOPED_TRACE(c.turned);
        CharacterLevel level("Scenes/Tests/Characters/PoisonBesideAWall");
        engine::Ref<Character> turned = level.Find(c.turned);
        engine::Ref<Character> spared = level.Find(c.spared);
        ASSERT_TRUE(turned && spared);
        // All three pools are set up before the throw: the bottle, the explosion and the duck it
        // produces are taken from them.
        level.game->InitializePoisonPool();
        level.game->InitializeDuckPool();
        level.game->InitializeExplosionPool();
        // The direction (0, -1, 0) is straight down, so x alone decides on which side of the wall
        // the bottle breaks.
        level.game->ThrowPoison({c.x, 0, 0}, {0, -1, 0}, nullptr);
        ASSERT_TRUE(level.RunUntil([&] { return !turned || !turned->gameObject().activeSelf(); }));
        ASSERT_TRUE(spared && spared->gameObject().activeSelf());
        EXPECT_EQ(spared->GetState(), STATE::IDLE);
        // One active duck means one character turned, which rules out the spared one having been
        // hit too.
        EXPECT_EQ(level.game->GetPool(BoltfallGame::Game::PoolId::DUCK)->ActiveCount(), 1u) << "one duck";
        auto* duck = level.world.FindObjectOfType<BoltfallGame::SubChar>();
        ASSERT_NE(duck, nullptr);
        // The loss comes when the duck has finished. Checked earlier, both rows would read not
        // lost and the girl's case could not be told apart.
        ASSERT_TRUE(level.RunUntil([&] { return !duck->gameObject().activeSelf(); })) << "the duck is done";
        EXPECT_EQ(level.Lost(), c.lost);
    }
}

}  // namespace
