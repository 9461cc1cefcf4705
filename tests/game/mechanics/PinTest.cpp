// The pin demo level: the gate blocks the bolt, the lift is an elevator, the mirror slides.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ShapeRenderer.h"
#include "src/core/OfflineData.h"
#include "src/game/mechanics/MirrorPin.h"
#include "tests/game/mechanics/PinLevelFixture.h"
#include "tests/support/ColorNear.h"
#include "tests/support/ShippedWorld.h"

using BoltfallGame::Pin;
using STATE = BoltfallGame::Pin::STATE;

namespace pintest {
namespace {

// For values that must be unchanged or exactly reversed. Positions reached by a slide get wider
// tolerances.
constexpr float kEps = 1e-3f;

// Starts each test with the three pins looked up and both logs emptied after loading, so counts
// cover only what the test itself does.
class PinDemo : public PinLevel {
  protected:
    void SetUp() override {
        Load("Scenes/Tests/PinDemo");
        gate = P("Gate");
        bolt = P("Bolt");
        lift = P("Lift");
        ASSERT_TRUE(gate && bolt && lift);
        played.clear();
        rumbles.clear();
    }
    engine::Color ArrowColor(Pin* pin) { return pin->pinShape->GetArrowColor(); }
    engine::Vec3 Knot(Pin* pin) { return pin->knot->position(); }
    bool BadgeShown(Pin* pin) { return pin->lockedBadge->activeSelf(); }
    // Pulls a free pin out by dragging it a unit along its pull direction.
    void Pull(Pin* pin) {
        // Taken once before the press, because the pin follows the pointer and a later Grip would
        // have moved along with it. The four samples are 0.25 apart, so a free pin passes the half
        // unit at which it goes during the drag, before the release.
        const engine::Vec3 at = Grip(pin);
        Press(at);
        DragTo(at, at + pin->GetDirection(), 4);
        Release();
    }

    Pin* gate = nullptr;
    Pin* bolt = nullptr;
    Pin* lift = nullptr;
};

TEST_F(PinDemo, BlockedPinIsLockedUntilTheBlockingPinHasArrived) {
    EXPECT_EQ(bolt->GetState(), STATE::LOCKED) << "the gate lies across the bolt's way";
    EXPECT_EQ(gate->GetState(), STATE::ACTIVE);
    EXPECT_EQ(lift->GetState(), STATE::ACTIVE);
    EXPECT_TRUE(BadgeShown(bolt)) << "the locked state has a shape cue besides its colour";
    EXPECT_FALSE(BadgeShown(gate));
    // The colour index follows the pin's condition: 0 when it can be pulled, 1 when locked and, as
    // checked further down, 2 when arrived.
    EXPECT_COLOR_NEAR(ArrowColor(bolt), bolt->knotColors[1]);
    EXPECT_COLOR_NEAR(ArrowColor(gate), gate->knotColors[0]);

    // Dragging the locked bolt does not move it.
    const engine::Vec3 rest = bolt->transform().position();
    Press(Grip(bolt));
    DragTo(Grip(bolt), Grip(bolt) + engine::Vec3(1.5f, 0, 0));
    Release();
    // A third of a second, so that a slide started by the drag or the release would show in the
    // position.
    Step(20);
    EXPECT_EQ(bolt->GetState(), STATE::LOCKED);
    EXPECT_NEAR(glm::length(bolt->transform().position() - rest), 0, kEps);

    Pull(gate);
    EXPECT_EQ(gate->GetState(), STATE::RUNNING);
    EXPECT_EQ(Count("SFX_POP_BUBBLE"), 1);
    EXPECT_EQ(bolt->GetState(), STATE::LOCKED) << "still locked while the gate slides";
    ASSERT_TRUE(RunUntil(gate, STATE::DONE));
    EXPECT_NEAR(glm::length(gate->transform().position() - gate->targetPoint->position()), 0, 0.02f);
    // No frame is stepped after the gate reads DONE, so the re-test has to happen within the frame
    // of the arrival.
    EXPECT_EQ(bolt->GetState(), STATE::ACTIVE) << "re-tested when the gate arrived";
    EXPECT_FALSE(BadgeShown(bolt));
    EXPECT_COLOR_NEAR(ArrowColor(bolt), bolt->knotColors[0]);
    EXPECT_COLOR_NEAR(ArrowColor(gate), gate->knotColors[2]);
    EXPECT_FALSE(gate->pinShape->Arrow()->gameObject().activeSelf()) << "an arrived pin shows no arrow";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Sound and rumble answer each press, while the shake ignores presses until it has finished. The
// frame counts below place the second press inside the first shake and the check between the end
// of that shake and the end a restarted one would have.
TEST_F(PinDemo, LockedPressClanksEveryTimeButShakesOnceAtATime) {
    const engine::Vec3 knotRest = bolt->knot->localPosition();
    Tap(Grip(bolt));
    EXPECT_EQ(Count("SFX_CLANK"), 1);
    EXPECT_TRUE(bolt->IsShaking());
    Step(5);  // about 0.08 s into the 0.25 s shake
    Tap(Grip(bolt));
    EXPECT_EQ(Count("SFX_CLANK"), 2) << "every press still clanks";
    EXPECT_EQ(Count(Zandor::UIFeedbackType::Error), 2) << "and buzzes";
    EXPECT_EQ(Count("SFX_POP_BUBBLE"), 0);
    // A second shake started by the second press would last until about 0.35 s.
    Step(10);  // about 0.27 s after the first press
    EXPECT_FALSE(bolt->IsShaking());
    // Compared exactly, without a tolerance: a press in mid-shake must not leave the knot offset
    // or make a shifted position its new rest.
    EXPECT_EQ(bolt->knot->localPosition(), knotRest) << "the knot is back in place";
    Tap(Grip(bolt));
    EXPECT_TRUE(bolt->IsShaking()) << "a press after the shake shakes again";
    EXPECT_EQ(bolt->GetState(), STATE::LOCKED);
}

// A tap has no drag distance, so this covers the click route to a slide, where Pull covers the
// half-unit drag. A free pin answers with a light impact, a locked one with an error pulse.
TEST_F(PinDemo, TapOnAFreePinPullsItOut) {
    Tap(Grip(gate), 2);  // any finger, not only the first
    EXPECT_EQ(gate->GetState(), STATE::RUNNING);
    EXPECT_EQ(Count("SFX_POP_BUBBLE"), 1);
    EXPECT_EQ(Count(Zandor::UIFeedbackType::ImpactLight), 1);
    ASSERT_TRUE(RunUntil(gate, STATE::DONE));
    EXPECT_NEAR(glm::length(gate->transform().position() - gate->targetPoint->position()), 0, 0.02f);
}

// A slide of 0.5 s takes 0.5 * 60 = 30 frames. Tap has already stepped the first, which leaves 29
// to count. With 0 or -1 the pin is DONE after the tap's own frame, so the loop counts 0.
TEST_F(PinDemo, SlideTimeDecidesWhenThePinArrives) {
    struct Case {
        float moveTimer;
        int frames;  // further frames after the tap's own until it has arrived
    };
    // 0.5 s (the default) at 60 frames a second; zero or negative slide times arrive at once
    // rather than never.
    for (const Case& c : {Case{0.5f, 29}, Case{0.f, 0}, Case{-1.f, 0}}) {
        SCOPED_TRACE(c.moveTimer);
        // Each case gets a new level. The gate, bolt and lift members still point into the world
        // destroyed here, so the pin is looked up again.
        Load("Scenes/Tests/PinDemo");
        Pin* pin = P("Gate");
        pin->MOVE_TIMER = c.moveTimer;
        Tap(Grip(pin));
        int frames = 0;
        // The cap of 120 frames ends the loop for a pin that does not arrive, and the count then
        // fails the check below.
        for (; pin->GetState() != STATE::DONE && frames < 120; ++frames)
            Step(1);
        // One frame of slack, so 28 to 30 pass for the default slide time.
        EXPECT_NEAR(frames, c.frames, 1);
        Step(2);  // the last move request reaches the body in the next physics step
        EXPECT_NEAR(glm::length(pin->transform().position() - pin->targetPoint->position()), 0, 0.05f);
    }
}

TEST_F(PinDemo, InwardDragDoesNotMoveThePin) {
    const engine::Vec3 rest = gate->transform().position();
    const engine::Vec3 at = Grip(gate);
    Press(at);
    DragTo(at, at - gate->GetDirection() * 1.5f, 6);
    EXPECT_EQ(gate->GetState(), STATE::ACTIVE);
    EXPECT_NEAR(glm::length(gate->transform().position() - rest), 0, kEps);
    // Back out past the press point and on: the pin follows and, half a unit out, goes.
    DragTo(at - gate->GetDirection() * 1.5f, at + gate->GetDirection() * 1.2f, 10);
    // The samples of the second drag are 0.27 apart. The seventh lies 0.39 past the press point
    // and the eighth 0.66, the first beyond half a unit, so the pin is already running when the
    // drag ends, without a release.
    EXPECT_EQ(gate->GetState(), STATE::RUNNING);
}

TEST_F(PinDemo, ElevatorReversesAndCanBePushedBack) {
    // All three values are copied before the first pull, because on arrival the pin takes its far
    // end as its rest and reverses its direction.
    const engine::Vec3 first = lift->transform().position();
    const engine::Vec3 end = lift->targetPoint->position();
    const engine::Vec3 out = lift->GetDirection();
    Pull(lift);
    // An elevator is ACTIVE both before and after its slide. Waiting for RUNNING first keeps the
    // next wait from being satisfied by the state before the slide.
    ASSERT_TRUE(RunUntil(lift, STATE::RUNNING, 0.1f));
    ASSERT_TRUE(RunUntil(lift, STATE::ACTIVE));
    EXPECT_NEAR(glm::length(lift->transform().position() - end), 0, 0.02f);
    EXPECT_NEAR(glm::length(lift->GetDirection() + out), 0, kEps) << "the direction flipped";
    EXPECT_NEAR(glm::length(lift->GetDefaultPos() - end), 0, kEps);
    EXPECT_COLOR_NEAR(ArrowColor(lift), lift->knotColors[0]);
    // The arrow gets a second to finish turning, whereas the direction had to be reversed as soon
    // as the pin was ACTIVE again.
    Step(60);
    const engine::Vec3 arrowUp = lift->pinShape->Arrow()->up();
    EXPECT_NEAR(glm::length(arrowUp - lift->GetDirection()), 0, 0.01f) << "the arrow turned round";

    // Pull reads the direction afresh, so this drag goes the opposite way from the first.
    Pull(lift);
    ASSERT_TRUE(RunUntil(lift, STATE::RUNNING, 0.1f));
    ASSERT_TRUE(RunUntil(lift, STATE::ACTIVE));
    EXPECT_NEAR(glm::length(lift->transform().position() - first), 0, 0.02f) << "back at its first rest";
    EXPECT_NEAR(glm::length(lift->GetDirection() - out), 0, kEps) << "and reversed again";
}

TEST_F(PinDemo, MirrorSlidesAlongItsAxisNoFurtherThanItsLength) {
    auto* mirror = world->FindObject("Mirror")->GetComponent<BoltfallGame::MirrorPin>();
    ASSERT_NE(mirror, nullptr);
    // Touching the mirror enlarges its collider, so the size is saved before the press to check
    // that the release restores it.
    const engine::Vec2 touchSize = mirror->col2D->size();
    const engine::Vec3 at = mirror->transform().position();
    Press(at);
    EXPECT_TRUE(mirror->IsTouchDown());
    EXPECT_EQ(mirror->col2D->size(), engine::Vec2(50, 50)) << "the finger stays on it while dragging";
    // A diagonal drag: the 0.5 along the axis is followed one to one and the 0.4 across it is
    // dropped.
    DragTo(at, at + engine::Vec3(0.4f, 0.5f, 0), 4);
    EXPECT_NEAR(mirror->display->localPosition().y, 0.5f, 0.01f);
    EXPECT_NEAR(mirror->display->localPosition().x, 0, kEps) << "only along its axis";
    // Pointer positions three units out on either side are held at plus and minus the length. Each
    // drag starts where the last one ended, so the pointer does not jump.
    DragTo(at + engine::Vec3(0.4f, 0.5f, 0), at + engine::Vec3(0, 3, 0), 4);
    EXPECT_NEAR(mirror->display->localPosition().y, mirror->length, 0.01f);
    DragTo(at + engine::Vec3(0, 3, 0), at - engine::Vec3(0, 3, 0), 6);
    EXPECT_NEAR(mirror->display->localPosition().y, -mirror->length, 0.01f);
    Release();
    EXPECT_FALSE(mirror->IsTouchDown());
    EXPECT_EQ(mirror->col2D->size(), touchSize);
    const engine::Renderer* arrow =
        mirror->pinShape->GetCurrentPin()->GetComponent<BoltfallGame::PinHead>()->arrowSprite.Get();
    // The mirror's arrow is hidden by zero alpha, so its colour is checked here, not the active
    // flag used for an arrived pin.
    EXPECT_EQ(arrow->color.a, 0) << "a mirror shows no arrow";
}

TEST_F(PinDemo, NewSkinKeepsTheArrowColourAndTheSameSkinIsKept) {
    BoltfallGame::PinShape* shape = bolt->pinShape.Get();
    // A handle rather than a raw pointer, because it is asked at the end whether the old head
    // still exists.
    engine::Ref<engine::GameObject> before(shape->GetCurrentPin());
    ASSERT_TRUE(before);
    shape->UpdateShape();
    EXPECT_EQ(shape->GetCurrentPin(), before.Get()) << "the same skin is not rebuilt";

    // The shape takes its skin from the shop's selection, so changing that makes the next update
    // build a new head.
    shape->_shop->SellectPin(3);
    shape->UpdateShape();
    EXPECT_EQ(shape->GetCurrentPinName(), "PIN_STAR");
    ASSERT_NE(shape->GetCurrentPin(), before.Get());
    const auto* head = shape->GetCurrentPin()->GetComponent<BoltfallGame::PinHead>();
    ASSERT_TRUE(head && head->arrowSprite);
    EXPECT_COLOR_NEAR(head->arrowSprite->color, bolt->knotColors[1]) << "the locked colour carries over";
    // The old head is given two frames to be removed before its handle is expected to be empty.
    Step(2);
    EXPECT_FALSE(before) << "the old head is gone";
}

}  // namespace
}  // namespace pintest

namespace pintest {
namespace {

// The shipped preview: the host begins the level and its scripted strokes go through pointer
// input, so the picture of the README shows what a player would see.
TEST(PinDemoPreview, ScriptedStrokesPullTheGateThenTheBoltAndTheGemsDrop) {
    engine::test::ShippedWorld shipped;
    engine::World& world = shipped.world();
    engine::LogCapture log;
    ASSERT_NE(world.scenes().LoadScene("Scenes/Tests/PinDemoPreview"), nullptr) << log.Text();
    // 2.5 s of game time at 60 frames a second, within which the strokes, the slides and the drop
    // of the gem must all be over.
    world.Step(150);
    auto pin = [&](const char* name) { return world.FindObject(name)->GetComponent<Pin>(); };
    EXPECT_EQ(pin("Gate")->GetState(), STATE::DONE);
    EXPECT_EQ(pin("Bolt")->GetState(), STATE::DONE);
    EXPECT_EQ(pin("Lift")->GetState(), STATE::ACTIVE) << "the elevator is out and turned round";
    EXPECT_LT(world.FindObject("Emerald")->transform().position().y, -1) << "dropped into the chamber below";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
}  // namespace pintest
