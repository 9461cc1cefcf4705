// Ropes cut by the controller's cutter through the real pointer path, and portal pairs walked
// through by the hero.
#include <gtest/gtest.h>

#include "engine/physics/DistanceJoint2D.h"
#include "src/game/mechanics/RopeItem.h"
#include "tests/game/weapons/WeaponLevel.h"

namespace weapontest {
namespace {

using BoltfallGame::Character;
using BoltfallGame::RopeItem;
using STATE = Character::STATE;

class RopeTest : public WeaponLevel {
  protected:
    // Can run several times in one test, so it zeroes the count and looks the rope up again in the
    // world just loaded; a pointer from an earlier load must not be used.
    void LoadRope(const char* scene) {
        Load(scene);
        cuts = 0;
        rope = world->FindObjectOfType<RopeItem>();
        ASSERT_NE(rope, nullptr);
        ASSERT_NE(game->GetCutter(), nullptr) << "the rope registered when the run began";
        // The listener captures the fixture, so `cuts` counts how often the event fires and not
        // merely whether the rope ended up cut.
        rope->RopeCutEvent.AddListener([this](const engine::Vec2&) { ++cuts; });
    }
    // A swipe by the first finger, one sample per frame.
    void Swipe(const engine::Vec3& from, const engine::Vec3& to) {
        Press(from, 0);
        DragTo(from, to, 6, 0);
        Release(0);
    }
    RopeItem* rope = nullptr;
    int cuts = 0;
};

TEST_F(RopeTest, ASwipeAcrossCutsOnceAndASecondSwipeChangesNothing) {
    LoadRope("Scenes/Tests/CutterDemo");
    engine::GameObject* crate = world->FindObject("Crate");
    const float hangingY = crate->transform().position().y;
    EXPECT_EQ(rope->ropeLine->positionCount(), 2);

    Swipe({-1, 2.5f, 0}, {3, 2.8f, 0});
    EXPECT_TRUE(rope->IsRopeCut());
    EXPECT_EQ(cuts, 1);
    EXPECT_FALSE(rope->distanceJoint->enabled()) << "the crate is let go";
    EXPECT_EQ(rope->ropeLine->positionCount(), 0) << "the rope vanishes";
    // 30 frames are half a second of game time, in which the crate must drop more than 0.5 units
    // below its hanging height.
    Step(30);
    EXPECT_LT(crate->transform().position().y, hangingY - 0.5f) << "the crate falls";

    // The same stroke in x once more, with the rope already cut: a second event would raise `cuts`
    // to 2, and a redrawn line would have points again.
    Swipe({-1, 3.5f, 0}, {3, 3.5f, 0});
    EXPECT_EQ(cuts, 1) << "the cut ran once";
    EXPECT_EQ(rope->ropeLine->positionCount(), 0) << "the line stays gone";
}

TEST_F(RopeTest, ASwipeBesideTheRopeOrBeyondItsEndsDoesNotCut) {
    LoadRope("Scenes/Tests/CutterDemo");
    Swipe({-3, 2.5f, 0}, {0.6f, 2.5f, 0});  // stops short of it
    Swipe({-2, 0, 0}, {3, 0, 0});           // passes below the hanging end
    EXPECT_FALSE(rope->IsRopeCut());
    EXPECT_EQ(cuts, 0);
}

// Calls CheckCut directly, so the segment ends lie exactly where the row puts them, without
// pointer sampling in between.
TEST_F(RopeTest, ASegmentTouchingAnEndPointCounts) {
    // The rope runs from the holder (the hook) to the hanging end (the crate's centre).
    struct Case {
        const char* what;
        float ax, ay, bx, by;  // relative to the end point named by `atHolder`
        bool atHolder;
        bool cuts;
    };
    // The misses sit close to the hits: a level segment through the end point cuts, the same
    // segment 0.01 lower does not. The last row runs in the rope's direction from 0.5 to 2 units
    // below its end, so being in line with the rope is not enough without touching it.
    for (const Case& c : {Case{"through the hanging end", -1, 0, 1, 0, false, true},
                          Case{"ending on the hanging end", -1, -1, 0, 0, false, true},
                          Case{"through the holder", -1, 0, 1, 0, true, true},
                          Case{"just past the hanging end", -1, -0.01f, 1, -0.01f, false, false},
                          Case{"along the rope's line below it", 0, -0.5f, 0, -2, false, false}}) {
        SCOPED_TRACE(c.what);
        // Reloaded for each row, because a rope cut by one row would still be cut in the next.
        LoadRope("Scenes/Tests/CutterDemo");
        // Offsets are added to this point: -1, -1 to 0, 0 starts one unit left of and below the
        // end and stops exactly on it.
        const engine::Vec3 end = c.atHolder ? rope->holder->position() : rope->item->position();
        rope->CheckCut(end + engine::Vec3(c.ax, c.ay, 0), end + engine::Vec3(c.bx, c.by, 0));
        EXPECT_EQ(rope->IsRopeCut(), c.cuts);
        EXPECT_EQ(cuts, c.cuts ? 1 : 0);
    }
}

TEST_F(RopeTest, CuttingTheRopeOfAHangingGirlUntiesHerAndSheDrops) {
    LoadRope("Scenes/Tests/Hazards/RopeHangingGirl");
    Character* girl = C("Girl");
    ASSERT_NE(girl, nullptr);
    // The height is taken after these frames, once she is confirmed to be tied up, so the drop is
    // measured from a hanging pose.
    Step(10);
    EXPECT_EQ(girl->GetState(), STATE::TIE_UP);
    const float hangingY = girl->transform().position().y;

    Swipe({-2, 2, 0}, {2, 2.2f, 0});
    ASSERT_TRUE(rope->IsRopeCut());
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(girl->tieState, Character::TIED_STATE::NONE) << "the cut event untied her";
    EXPECT_EQ(girl->GetState(), STATE::FALL);
    // Stops at the first frame in which she is no longer falling, or gives up after 180 frames.
    ASSERT_TRUE(RunFor(3, [&] { return girl->GetState() != STATE::FALL; })) << "she lands";
    EXPECT_LT(girl->transform().position().y, hangingY - 2);
    EXPECT_FALSE(Lost());
}

TEST_F(RopeTest, ARopeWhoseWeightFallsIntoTheDeadZoneIsRemoved) {
    LoadRope("Scenes/Tests/Hazards/RopeOverVoid");
    Step(30);
    ASSERT_NE(world->FindObjectOfType<RopeItem>(), nullptr) << "held while intact";
    rope->CutTheRope();
    EXPECT_EQ(cuts, 1);
    // Asks the world instead of using `rope`, which must not be dereferenced once the rope has
    // been removed.
    ASSERT_TRUE(RunFor(3, [&] { return world->FindObjectOfType<RopeItem>() == nullptr; }));
    EXPECT_EQ(world->FindObject("Weight"), nullptr) << "gone with its sack";
    EXPECT_NE(world->FindObject("Holder"), nullptr);
}

class PortalTest : public WeaponLevel {};

TEST_F(PortalTest, AWalkerComesOutOfTheOtherPortalAndOnlyGoesBackWhenItReentersIt) {
    Load("Scenes/Tests/Hazards/PortalWalk");
    Character* hero = C("Hero");
    ASSERT_NE(hero, nullptr);
    const float ax = world->FindObject("Portal A")->transform().position().x;
    const float bx = world->FindObject("Portal B")->transform().position().x;

    // Walking right he reaches A and is sent to B.
    ASSERT_TRUE(RunFor(6, [&] { return hero->transform().position().x > ax + 1.5f; }));
    // The wait ends on the first frame past A by more than 1.5. A hero who had simply walked
    // through A would be stopped just beyond that mark, so being within 0.2 of B shows that he
    // jumped there.
    EXPECT_NEAR(hero->transform().position().x, bx, 0.2f) << "he came out of B";
    EXPECT_EQ(hero->direction.x, 1.f) << "and walks on";

    // His arrival at B does not send him back: he walks on to the wall and turns.
    float leftmost = 1e9f;
    // The condition doubles as a sampler: RunFor calls it before each step and once at the end, so
    // `leftmost` sees each frame's position, and its huge start value gives way to the first
    // sample.
    ASSERT_TRUE(RunFor(6, [&] {
        leftmost = std::min(leftmost, hero->transform().position().x);
        return hero->direction.x < 0;
    }));
    EXPECT_GT(leftmost, bx - 0.3f) << "no bounce back to A on arrival";

    // Walking back into B sends him to A.
    ASSERT_TRUE(RunFor(6, [&] { return hero->transform().position().x < ax + 0.5f; }));
    // The same check in reverse: the wait ends on the first frame left of A plus 0.5, and he must
    // be at A itself, still heading left.
    EXPECT_NEAR(hero->transform().position().x, ax, 0.2f);
    EXPECT_EQ(hero->direction.x, -1.f);
    EXPECT_FALSE(Lost());
}

}  // namespace
}  // namespace weapontest
