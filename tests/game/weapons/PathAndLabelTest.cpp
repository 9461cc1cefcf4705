// Chicks walking moving paths (looping, back and forth with pauses, standing), and the target label
// popping up for two seconds on change.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FacingViews.h"
#include "src/game/characters/CharacterMoving.h"
#include "src/game/characters/MovingPath.h"
#include "src/game/characters/TargetUpdater.h"
#include "tests/game/weapons/WeaponLevel.h"

namespace weapontest {
namespace {

using BoltfallGame::CharacterMoving;
using BoltfallGame::MovingPath;
using BoltfallGame::TargetUpdater;

// A scene without a level controller: these components run on the per-frame callback alone.
class PresentationLevel : public WeaponLevel {
  protected:
    // Replaces the world and runs one frame, so the components have been updated once before a
    // test reads them.
    void LoadScene(const char* scene) {
        shipped = std::make_unique<engine::test::ShippedWorld>();
        world = &shipped->world();
        ASSERT_NE(world->scenes().LoadScene(scene), nullptr) << log.Text();
        Step(1);
    }
    // The index of the path point the walker stands on (within 0.05 units), or -1.
    static int PointAt(const CharacterMoving& m) {
        // The first point close enough wins, and between points the result is -1.
        const auto& path = m.path->GetPath();
        for (std::size_t i = 0; i < path.size(); ++i)
            if (glm::distance(path[i], m.display->position()) < 0.05f) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(PresentationLevel, ALoopingPathVisitsItsPointsInOrderAndStartsAgain) {
    LoadScene("Scenes/Tests/Hazards/MovingPaths");
    auto* walker = Find<CharacterMoving>("Looping Walker");
    ASSERT_TRUE(walker && walker->path);
    ASSERT_EQ(walker->path->GetPath().size(), 3u);
    std::vector<int> visits;
    RunSeconds(8, [&] {
        const int p = PointAt(*walker);
        // The walker is near a point for several frames. Skipping -1 and repeats leaves one entry
        // per arrival, such as 0, 1, 2, 0, 1.
        if (p >= 0 && (visits.empty() || visits.back() != p)) visits.push_back(p);
    });
    // Five visits to three points are more than one round, so the step from the last point back to
    // the first is among those checked.
    ASSERT_GE(visits.size(), 5u);
    for (std::size_t i = 1; i < visits.size(); ++i)
        EXPECT_EQ(visits[i], (visits[i - 1] + 1) % 3)
            << "visit " << i << ": from the last point back to the first";
    EXPECT_TRUE(walker->IsWalking());
}

// The chick is drawn flat, from the side, facing +x: walking either way it is drawn at full
// width, mirrored on the way back, never turned edge-on.
TEST_F(PresentationLevel, AWalkingChickFacesTheWayItGoesAtFullWidth) {
    LoadScene("Scenes/Tests/Hazards/MovingPaths");
    auto* walker = Find<CharacterMoving>("Pacing Walker");
    ASSERT_TRUE(walker && walker->display);
    auto* facing = walker->display->gameObject().GetComponent<engine::FacingViews>();
    ASSERT_TRUE(facing && facing->content);
    auto width = [&] { return facing->content->localScale().x; };
    Step(30);  // the turn eases in over a few frames
    ASSERT_TRUE(walker->path->IsForward());
    EXPECT_FLOAT_EQ(width(), 1.f) << "on the way out, towards +x";
    // The path's direction alone does not show that the chick has set off, so it must be walking
    // as well.
    ASSERT_TRUE(RunFor(8, [&] { return !walker->path->IsForward() && walker->IsWalking(); }));
    Step(30);
    EXPECT_FLOAT_EQ(width(), -1.f) << "on the way back, mirrored";
}

TEST_F(PresentationLevel, ABackAndForthPathTurnsAtEachEndAfterItsPause) {
    LoadScene("Scenes/Tests/Hazards/MovingPaths");
    auto* walker = Find<CharacterMoving>("Pacing Walker");
    ASSERT_TRUE(walker && walker->path);
    // The two ends are compared by x alone, since the walker paces along that axis.
    auto at = [&] { return walker->display->position().x; };
    const float start = walker->path->GetPath()[0].x, end = walker->path->GetPath()[1].x;

    ASSERT_TRUE(RunFor(5, [&] { return walker->path->IsWaiting(); }));
    EXPECT_NEAR(at(), end, 0.05f) << "it pauses at the far end";
    // Taken before the two frames below, so that they count as part of the measured pause.
    const float pausedAt = Now();
    // The walker is given two frames to follow its path into the pause.
    Step(2);
    EXPECT_FALSE(walker->IsWalking()) << "the chick idles while it waits";
    ASSERT_TRUE(RunFor(2, [&] { return !walker->path->IsWaiting(); }));
    EXPECT_NEAR(Now() - pausedAt, walker->path->waitTime, 0.05f);
    EXPECT_NEAR(at(), end, 0.05f) << "standing still meanwhile";
    // Waited for separately, since walking may resume slightly after the path stops waiting.
    ASSERT_TRUE(RunFor(1, [&] { return walker->IsWalking(); })) << "then it sets off";
    EXPECT_FALSE(walker->path->IsForward());

    // Follows the lowest x on the way back. The start is the lower end, so an overshoot would show
    // here even if the walker had returned to the start by the time it pauses.
    float least = at();
    ASSERT_TRUE(RunFor(5, [&] {
        least = std::min(least, at());
        return walker->path->IsWaiting();
    }));
    EXPECT_NEAR(at(), start, 0.05f) << "back at the start, pausing again";
    EXPECT_GT(least, start - 0.05f) << "never past the end";
    // A distance of 0.1 is twice the tolerance used for standing at the start, so the walker has
    // really left it.
    ASSERT_TRUE(RunFor(2, [&] { return walker->path->IsForward() && at() > start + 0.1f; }));
}

TEST_F(PresentationLevel, APathWithoutChildrenKeepsTheWalkerStanding) {
    LoadScene("Scenes/Tests/Hazards/MovingPaths");
    auto* walker = Find<CharacterMoving>("Standing Walker");
    ASSERT_TRUE(walker && walker->path);
    // A path without children still has one point, and that is where the walker stays.
    const engine::Vec3 home = walker->path->GetPath()[0];
    RunSeconds(1);
    EXPECT_LT(glm::distance(walker->display->position(), home), 1e-4f);
    EXPECT_FALSE(walker->IsWalking());
}

class TargetLabelTest : public PresentationLevel {
  protected:
    void SetUp() override {
        LoadScene("Scenes/Tests/Hazards/TargetLabel");
        label = Find<TargetUpdater>("Target Label");
        ASSERT_TRUE(label && label->content && label->animator);
    }
    std::string State() const {
        // The animator can only be asked whether it is in a given state, so the known names are
        // tried in turn. A question mark means that none matched and shows up in the failure text.
        const auto info = label->animator->GetCurrentStateInfo();
        for (const char* s : {"Hidden", "Show", "Hide"})
            if (info.IsName(s)) return s;
        return "?";
    }
    TargetUpdater* label = nullptr;
};

TEST_F(TargetLabelTest, AChangeShowsTheCountForTwoSeconds) {
    EXPECT_EQ(State(), "Hidden");
    // SetTarget gives the number after the slash and NextTarget raises the one before it, hence
    // 1/4.
    label->SetTarget(4);
    label->NextTarget();
    Step(1);
    EXPECT_EQ(label->content->text, "1/4");
    EXPECT_TRUE(label->IsShowing());
    EXPECT_EQ(State(), "Show");
    // Taken one frame after the change, about 0.017 s late, which the tolerance of 0.05 s covers.
    const float shownAt = Now();
    ASSERT_TRUE(RunFor(4, [&] { return !label->IsShowing(); }));
    EXPECT_NEAR(Now() - shownAt, TargetUpdater::displayTime, 0.05f);
    // The showing flag drops first, and the animator gets one more frame to enter its Hide state.
    Step(1);
    EXPECT_EQ(State(), "Hide");
    EXPECT_EQ(label->content->text, "1/4");
}

TEST_F(TargetLabelTest, EveryChangeKeepsItUpForAnotherTwoSeconds) {
    label->SetTarget(4);
    // Still inside the first two seconds. Without a restart the label would go about 0.5 s after
    // the next change, not the full two seconds expected below.
    RunSeconds(1.5f);
    label->NextTarget();
    const float changedAt = Now();
    ASSERT_TRUE(RunFor(4, [&] { return !label->IsShowing(); }));
    EXPECT_NEAR(Now() - changedAt, TargetUpdater::displayTime, 0.05f);
}

TEST_F(TargetLabelTest, CountingPastTheMaximumLeavesTheLastValue) {
    label->SetTarget(2);
    // The counter runs 1, 2, 3 and is not held at the maximum, but the third call leaves the text
    // at 2/2.
    for (int i = 0; i < 3; ++i)
        label->NextTarget();
    EXPECT_EQ(label->currentTarget, 3);
    EXPECT_EQ(label->content->text, "2/2");
}

TEST_F(TargetLabelTest, ResetWhileShowingHidesAtOnceAndKeepsTheText) {
    label->SetTarget(4);
    label->NextTarget();
    Step(5);
    // While the label shows, a reset sets the count to 0 and starts hiding but leaves the text, so
    // 0/4 does not flash up as it goes.
    label->Reset();
    EXPECT_FALSE(label->IsShowing());
    Step(1);
    EXPECT_EQ(State(), "Hide");
    EXPECT_EQ(label->content->text, "1/4") << "not rewritten";
    EXPECT_EQ(label->currentTarget, 0);
    // The label no longer counts as showing, so this second reset does write the text. The maximum
    // of 4 has survived both resets.
    label->Reset();
    EXPECT_EQ(label->content->text, "0/4") << "hidden, a reset refreshes it";
}

}  // namespace
}  // namespace weapontest
