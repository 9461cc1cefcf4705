// Pins laid out one case per row: contacts, overlapping pins, the ray length and cave pins.
#include <gtest/gtest.h>

#include "src/game/mechanics/CavePin.h"
#include "tests/game/mechanics/PinLevelFixture.h"

using BoltfallGame::Pin;
using STATE = BoltfallGame::Pin::STATE;

namespace pintest {
namespace {

class PinCases : public PinLevel {
  protected:
    void SetUp() override { Load("Scenes/Tests/PinCases"); }
};

TEST_F(PinCases, TouchingAnotherPinSendsTheMovingOneBack) {
    Pin* pusher = P("Pusher");
    Pin* bystander = P("Bystander");
    ASSERT_TRUE(pusher && bystander);
    // The bystander is clear of the pusher's axis, so the path test lets the pusher go, but its
    // knot sweeps through the bystander's end.
    ASSERT_EQ(pusher->GetState(), STATE::ACTIVE);
    const engine::Vec3 rest = pusher->transform().position();
    Tap(Grip(pusher));
    ASSERT_EQ(pusher->GetState(), STATE::RUNNING);
    ASSERT_TRUE(RunUntil(pusher, STATE::GO_BACK, 0.6f)) << "touched the bystander on the way";
    ASSERT_TRUE(RunUntil(pusher, STATE::ACTIVE, 0.5f));
    Step(3);
    EXPECT_NEAR(glm::length(pusher->transform().position() - rest), 0, 0.02f) << "eased back to its rest";
    EXPECT_NEAR(glm::length(bystander->transform().position() - bystander->GetDefaultPos()), 0, 1e-3f);
    EXPECT_NE(bystander->GetState(), STATE::LOCKED);
}

TEST_F(PinCases, OverlappingPinIsNeverLockedAndPassesThroughOthers) {
    Pin* ghost = P("Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetState(), STATE::ACTIVE);
    ghost->canOverlap = false;
    EXPECT_TRUE(ghost->HasBlockedTarget()) << "the crossbar lies in its path";
    ghost->canOverlap = true;
    game->TriggerUnlockedPins();
    EXPECT_EQ(ghost->GetState(), STATE::ACTIVE);

    Tap(Grip(ghost));
    ASSERT_TRUE(RunUntil(ghost, STATE::DONE)) << "no contact sent it back";
    EXPECT_NEAR(glm::length(ghost->transform().position() - ghost->targetPoint->position()), 0, 0.02f);
}

TEST_F(PinCases, RayLengthIsClippedToTheTargetPoint) {
    Pin* shortPin = P("Short");
    ASSERT_NE(shortPin, nullptr);
    const float travel = glm::length(shortPin->targetPoint->position() - shortPin->GetDefaultPos());
    EXPECT_NEAR(shortPin->RaycastLength, travel, 1e-4f);
    EXPECT_EQ(shortPin->GetState(), STATE::ACTIVE) << "the pin beyond its end point does not lock it";
    shortPin->RaycastLength = 5;
    EXPECT_TRUE(shortPin->HasBlockedTarget()) << "the far pin would be hit by a full-length ray";
}

// A free pin whose way another pin has since entered: it locks on the next re-test, and until then
// a release leaves it where the drag put it and a click sends it back.
TEST_F(PinCases, PinWhoseWayBecameBlockedStaysLocksAndUnlocks) {
    Pin* shortPin = P("Short");
    Pin* far = P("Far");
    ASSERT_TRUE(shortPin && far);
    const engine::Vec3 farRest = far->transform().position();
    far->transform().SetPosition({1.2f, farRest.y, farRest.z});  // into the short pin's way
    ASSERT_EQ(shortPin->GetState(), STATE::ACTIVE) << "not re-tested yet";

    const engine::Vec3 at = Grip(shortPin);
    Press(at);
    DragTo(at, at + engine::Vec3(0.3f, 0, 0), 3);
    Release();
    Step(2);
    EXPECT_EQ(shortPin->GetState(), STATE::ACTIVE) << "a blocked release does not pull";
    EXPECT_NEAR(shortPin->transform().position().x - shortPin->GetDefaultPos().x, 0.3f, 0.02f)
        << "it stays where the drag left it";
    Tap(Grip(shortPin));
    EXPECT_EQ(shortPin->GetState(), STATE::GO_BACK) << "a click while blocked sends it back";
    ASSERT_TRUE(RunUntil(shortPin, STATE::ACTIVE, 0.5f));
    Step(2);
    EXPECT_NEAR(glm::length(shortPin->transform().position() - shortPin->GetDefaultPos()), 0, 0.01f);

    game->TriggerPinAction();  // as when any pin arrives
    EXPECT_EQ(shortPin->GetState(), STATE::LOCKED);
    far->transform().SetPosition(farRest);
    game->TriggerPinAction();
    EXPECT_EQ(shortPin->GetState(), STATE::ACTIVE);
}

TEST_F(PinCases, ArrivedPinThatIsTouchedGoesBackAndShowsItsArrowAgain) {
    Pin* roof = P("Roof");
    Pin* far = P("Far");
    ASSERT_TRUE(roof && far);
    Tap(Grip(roof));
    ASSERT_TRUE(RunUntil(roof, STATE::DONE));
    engine::Transform* arrow = roof->pinShape->Arrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    far->transform().SetPosition(roof->transform().position());  // another pin lands on it
    Step(2);
    EXPECT_EQ(roof->GetState(), STATE::GO_BACK) << "even an arrived pin goes back when touched";
    ASSERT_TRUE(RunUntil(roof, STATE::ACTIVE, 0.5f));
    EXPECT_TRUE(arrow->gameObject().activeSelf()) << "a pin that can be pulled shows its arrow";
}

TEST_F(PinCases, CavePinIsBlockedAheadOfItsPlatformEnds) {
    auto* cave = dynamic_cast<BoltfallGame::CavePin*>(P("Cave"));
    Pin* roof = P("Roof");
    ASSERT_TRUE(cave && roof);
    EXPECT_EQ(cave->GetState(), STATE::LOCKED) << "the roof pin lies ahead of the upper platform";
    // The pin's own rays are clear: only the platform end counts.
    const auto marker = cave->uRightEnd;
    cave->uRightEnd = nullptr;
    EXPECT_FALSE(cave->HasBlockedTarget());
    cave->uRightEnd = marker;

    Tap(Grip(roof));
    ASSERT_TRUE(RunUntil(roof, STATE::DONE));
    EXPECT_EQ(cave->GetState(), STATE::ACTIVE);
    Tap(Grip(cave));
    EXPECT_TRUE(RunUntil(cave, STATE::DONE));
    EXPECT_EQ(Count("SFX_CLANK"), 0);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
}  // namespace pintest
