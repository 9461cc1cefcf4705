// The fire and freeze guns behind a pin, and the laser duck's beam with mirrors, in small levels
// played through the engine loop.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "src/game/hazards/Bomb.h"
#include "src/game/hazards/FireGun.h"
#include "src/game/hazards/FreezeGun.h"
#include "src/game/hazards/LaserDuck.h"
#include "src/game/mechanics/MirrorPin.h"
#include "tests/game/weapons/WeaponLevel.h"

namespace weapontest {
namespace {

using BoltfallGame::Character;
using BoltfallGame::LaserDuck;
using BoltfallGame::LineOfFireGun;
using STATE = Character::STATE;

class GunTest : public WeaponLevel {};

TEST_F(GunTest, AGunBehindAPinFiresOnlyOnceThePinIsOutAndOnlyOnce) {
    struct Case {
        const char* scene;
        const char* sound;
        bool fire;
    };
    // Both guns go through the same steps; `fire` picks which kind of gun, blast object and hit
    // state a row expects.
    for (const Case& c : {Case{"Scenes/Tests/Hazards/FireGunBehindPin", "SFX_FLAME_THROWER", true},
                          Case{"Scenes/Tests/Hazards/FreezeGunBehindPin", "SFX_ICE_BLOW", false}}) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        auto* gun = world->FindObjectOfType<LineOfFireGun>();
        Character* first = C("Girl A");
        Character* second = C("Girl B");
        ASSERT_TRUE(gun && first && second);
        auto* fireGun = dynamic_cast<BoltfallGame::FireGun*>(gun);
        auto* freezeGun = dynamic_cast<BoltfallGame::FreezeGun*>(gun);
        // One of the two casts gives null. This makes sure the scene holds the kind the row names
        // before the matching pointer is dereferenced below.
        ASSERT_TRUE(c.fire ? fireGun != nullptr : freezeGun != nullptr);
        engine::GameObject* blast = c.fire ? fireGun->objFire.Get() : freezeGun->objFreeze.Get();
        // Held as a Ref because the effect goes away during the test and is asked about
        // afterwards, when a raw pointer could no longer be tested. For the fire gun it is null
        // from the start, so the later check that it is gone says something only for the freeze
        // gun.
        const engine::Ref<engine::GameObject> ice = c.fire ? nullptr : freezeGun->objFreezeFX.Get();
        ASSERT_NE(blast, nullptr);
        EXPECT_FALSE(blast->activeSelf()) << "hidden until the gun fires";

        // A full second with the pin in place, so a gun that merely fires late is caught as well.
        Step(60);
        EXPECT_FALSE(gun->HasFired()) << "the pin shields the girls";
        EXPECT_EQ(Count(c.sound), 0);

        BoltfallGame::Pin* gate = P("Gate");
        ASSERT_NE(gate, nullptr);
        Tap(Grip(gate));
        ASSERT_TRUE(RunFor(2, [&] { return gun->HasFired(); })) << "the way is open";
        EXPECT_TRUE(blast->activeInHierarchy());
        EXPECT_TRUE(c.fire ? first->IsOnFire() : first->IsOnFreeze()) << "the first girl in line is hit";
        if (!c.fire) {
            ASSERT_TRUE(ice);
            EXPECT_TRUE(ice->activeInHierarchy());
            EXPECT_EQ(ice->transform().parent(), &first->transform()) << "the ice sits on her";
        }
        // Allows 90 frames from the hit to her death.
        ASSERT_TRUE(RunFor(1.5f, [&] { return first->GetState() == STATE::DEAD; }));
        EXPECT_TRUE(Lost());
        // One more second serves several checks: the gun and the ice have time to go, and a second
        // shot would have time to reach the other girl or raise the sound count to 2.
        Step(60);
        EXPECT_EQ(world->FindObjectOfType<LineOfFireGun>(true), nullptr) << "the gun is gone";
        EXPECT_FALSE(ice) << "the ice effect lasts a second";
        // Uses the pointer taken at the start, because the gun that led to the blast is gone;
        // `gun`, `fireGun` and `freezeGun` must not be dereferenced from here on.
        EXPECT_TRUE(blast->activeInHierarchy()) << "its blast stays in the level";
        EXPECT_FALSE(second->IsOnFire() || second->IsOnFreeze()) << "one shot only";
        EXPECT_EQ(Count(c.sound), 1);
    }
}

TEST_F(GunTest, AGunAimedAtABombSetsItOffAndFiresOnce) {
    Load("Scenes/Tests/Hazards/GunShootsBomb");
    auto* gun = world->FindObjectOfType<LineOfFireGun>();
    auto* bomb = Find<BoltfallGame::Bomb>("Bomb");
    ASSERT_TRUE(gun && bomb);
    Step(30);
    EXPECT_FALSE(gun->HasFired());
    Tap(Grip(P("Gate")));
    ASSERT_TRUE(RunFor(2, [&] { return gun->HasFired(); }));
    EXPECT_TRUE(bomb->IsExplode());
    // Leaves a second in which another shot could hit the girl or play either sound again.
    Step(60);
    EXPECT_FALSE(C("Girl")->IsOnFire()) << "the one shot went to the bomb";
    EXPECT_EQ(Count("SFX_FLAME_THROWER"), 1);
    EXPECT_EQ(Count("SFX_ELECTRIC_EXPLOSION"), 1);
}

class LaserTest : public WeaponLevel {
  protected:
    // Gives null when the object is gone as well as when it has no LaserDuck, which the tests read
    // as the duck having been killed.
    LaserDuck* Duck(const char* name) const { return Find<LaserDuck>(name); }
};

TEST_F(LaserTest, TheBeamKillsTwoCharactersInLineAndStopsAtTheWall) {
    Load("Scenes/Tests/Hazards/LaserLine");
    LaserDuck* duck = Duck("Duck");
    ASSERT_NE(duck, nullptr);
    Step(3);
    EXPECT_EQ(C("Girl A")->GetState(), STATE::DEAD);
    EXPECT_EQ(C("Girl B")->GetState(), STATE::DEAD);
    // Two points make one straight stretch, the start and the end; each mirror on the way would
    // add a point.
    ASSERT_EQ(duck->GetPoints().size(), 2u);
    const engine::Vec3 end = duck->GetPoints()[1];
    // The beam meets the near face of the wall, which lies 0.2 left of the wall's centre.
    const float wallFace = world->FindObject("Right Wall")->transform().position().x - 0.2f;
    EXPECT_NEAR(end.x, wallFace, 1e-3f) << "it ends on the wall, not at its full length";
    EXPECT_EQ(duck->rayLine->positionCount(), 2);
    EXPECT_TRUE(duck->sparkFX->isPlaying());
    EXPECT_NEAR(duck->sparkFX->transform().position().x, wallFace, 1e-3f);
    // The three sounds are added up because the test does not depend on which of them plays, only
    // on there being at least two impacts.
    EXPECT_GE(Count("SFX_IMPACT_HARD_1") + Count("SFX_IMPACT_HARD_2") + Count("SFX_IMPACT_HARD_3"), 2);
}

TEST_F(LaserTest, AMirroredBeamKillsAnotherDuck) {
    Load("Scenes/Tests/Hazards/LaserMirrorDuck");
    LaserDuck* duck = Duck("Duck");
    // The other duck has to be there first, otherwise finding null after the steps would prove
    // nothing.
    ASSERT_TRUE(duck && Duck("Other Duck"));
    Step(3);
    EXPECT_EQ(Duck("Other Duck"), nullptr) << "the duck on the shelf was blown up";
    // Looks the shooter up again, so the older `duck` pointer is used only once it is known to
    // have survived.
    ASSERT_NE(Duck("Duck"), nullptr);
    // Three points are the start, the contact with the mirror and the end. The last two share
    // their x and differ by more than 2 in y, so the beam leaves the mirror vertically.
    ASSERT_EQ(duck->GetPoints().size(), 3u);
    EXPECT_EQ(duck->GetContactMirrorCount(), 1);
    const engine::Vec3 mirror = world->FindObject("Mirror")->transform().position();
    EXPECT_NEAR(duck->GetPoints()[1].x, mirror.x, 0.15f);
    EXPECT_NEAR(duck->GetPoints()[2].x, duck->GetPoints()[1].x, 1e-3f) << "turned straight up";
    EXPECT_GT(duck->GetPoints()[2].y, duck->GetPoints()[1].y + 2);
}

TEST_F(LaserTest, ABeamSentBackToItsOwnDuckKillsIt) {
    Load("Scenes/Tests/Hazards/LaserBackToDuck");
    ASSERT_NE(Duck("Duck"), nullptr);
    Step(3);
    EXPECT_EQ(Duck("Duck"), nullptr);
    // A second explosion within these three frames would make the pool's active count 2.
    EXPECT_EQ(game->GetPool(BoltfallGame::Game::PoolId::EXPLOSION)->ActiveCount(), 1u) << "it blew up once";
}

TEST_F(LaserTest, MovingTheMirrorReaimsTheBeamInTheSameFrame) {
    Load("Scenes/Tests/Hazards/LaserMirrorDuck");
    LaserDuck* duck = Duck("Duck");
    auto* mirror = Find<BoltfallGame::MirrorPin>("Mirror");
    ASSERT_TRUE(duck && mirror);
    Step(3);
    ASSERT_EQ(duck->GetPoints().size(), 3u);
    // Where the beam meets the plate before the drag; the shift is measured against this x.
    const float before = duck->GetPoints()[1].x;

    // Drag the mirror's plate up: the 45-degree plate now meets the beam as much further left.
    // Held by its track above the plate (the plate's face is what the beam meets).
    const engine::Vec3 plate = mirror->display->position();
    const engine::Vec3 grip = plate + engine::Vec3(0, 0.9f, 0);
    Press(grip);
    // The pointer moves 0.3 up from the grip, so the plate should rise by 0.3 too. The beam stays
    // level and the plate slopes at 45 degrees, which puts the contact 0.3 further left.
    input->Move(-1, Screen(grip + engine::Vec3(0, 0.3f, 0)));
    // Exactly one step: with a second one, a beam that lags the mirror by a frame would pass as
    // well.
    Step(1);
    const float plateY = mirror->display->position().y;
    ASSERT_NEAR(plateY, plate.y + 0.3f, 0.02f) << "the mirror moved";
    ASSERT_EQ(duck->GetPoints().size(), 3u);
    EXPECT_NEAR(duck->GetPoints()[1].x, before - 0.3f, 0.02f) << "the beam follows in the frame of the move";
    EXPECT_NEAR(duck->GetPoints()[2].x, duck->GetPoints()[1].x, 1e-3f);
    Release();
}

}  // namespace
}  // namespace weapontest
