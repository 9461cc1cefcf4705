#include <gtest/gtest.h>

#include "tests/render/RenderFixture.h"

#include "engine/render/FacingViews.h"

namespace engine::test {
namespace {

const Color kFront{0.9f, 0.1f, 0.1f, 1};
const Color kSide{0.1f, 0.2f, 0.9f, 1};
const Color kNose{0.1f, 0.9f, 0.2f, 1};

// A flat figure on the turned node "Turn": a red front view 4 x 6 units, and a blue side view of
// the same size whose green nose sits on its +x edge, so a picture shows which way it looks.
class FacingViewsTest : public RenderFixture {
  protected:
    FacingViewsTest() {
        turn_ = world_.CreateObject("Turn");
        GameObject* content = world_.CreateObject("Content");
        content->transform().SetParent(&turn_->transform(), false);
        GameObject* front = world_.CreateObject("Front");
        front->transform().SetParent(&content->transform(), false);
        GameObject* side = world_.CreateObject("Side");
        side->transform().SetParent(&content->transform(), false);
        Piece(*front, {0, 0}, {4, 6}, kFront);
        Piece(*side, {0, 0}, {4, 6}, kSide);
        Piece(*side, {1.5f, 1}, {1, 1}, kNose, 1);
        facing_ = turn_->AddComponent<FacingViews>();
        facing_->content = &content->transform();
        facing_->front = {front};
        facing_->side = {side};
        facing_->Apply();
    }

    void Piece(GameObject& parent, Vec2 at, Vec2 size, Color fill, int order = 0) {
        GameObject* o = world_.CreateObject("Piece");
        o->transform().SetParent(&parent.transform(), false);
        o->transform().SetLocalPosition({at.x, at.y, 0});
        auto* s = o->AddComponent<ShapeRenderer>();
        s->style.kind = ShapeKind::Rectangle;
        s->style.size = size;
        s->style.fillColor = fill;
        s->sortingOrder = order;
    }

    // Yaw about the vertical axis: 180 faces the camera (forward -z), 90 faces +x, 270 faces -x.
    void Yaw(float degrees) { turn_->transform().SetLocalEulerAngles({0, degrees, 0}); }

    struct Row {
        int first = -1, last = -1;  // drawn columns of the row through the middle of the figure
        int front = 0, side = 0;
        int noseX = -1;
    };
    Row Scan() {
        Image img;
        EXPECT_TRUE(rs().RenderToImage(world_, img));
        Row r;
        for (int x = 0; x < img.width; ++x) {
            const Color body = img.ColorAt(x, 55);  // world y = -0.5
            const Color nose = img.ColorAt(x, 40);  // world y = 1
            if (!Near(body, kBackground, 0.05f)) {
                if (r.first < 0) r.first = x;
                r.last = x;
                r.front += Near(body, kFront, 0.1f) ? 1 : 0;
                r.side += Near(body, kSide, 0.1f) ? 1 : 0;
            }
            if (Near(nose, kNose, 0.1f)) r.noseX = x;
        }
        return r;
    }

    GameObject* turn_ = nullptr;
    FacingViews* facing_ = nullptr;
};

TEST_F(FacingViewsTest, EachTurnShowsItsViewAtItsWidth) {
    // Full width is 40 pixels; the narrowest (at the switch) is minWidth 0.2 of it.
    struct Case {
        float yaw;
        int side;  // 1 the side view, 0 the front, 2 either (at the switch itself)
        int minPx, maxPx;
        int nose;  // +1 nose right of centre, -1 left, 0 no nose drawn, 2 too thin to tell
    } cases[] = {
        {180, 0, 38, 42, 0},   // facing the camera: the whole front
        {135, 2, 6, 10, 2},    // half-way to +x: thinnest, where the views switch
        {150, 0, 17, 23, 0},   // narrowing front on the way
        {120, 1, 17, 23, 1},   // widening again into the profile
        {90, 1, 38, 42, 1},    // facing +x: the whole profile looking right
        {45, 2, 6, 10, 2},     // half-way from +x to facing away
        {0, 0, 38, 42, 0},     // facing away: a flat figure shows its front
        {270, 1, 38, 42, -1},  // facing -x: the profile mirrored, looking left
        {225, 2, 6, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));
        Yaw(c.yaw);
        const Row r = Scan();
        ASSERT_GE(r.first, 0) << "nothing drawn";
        const int width = r.last - r.first + 1;
        EXPECT_GE(width, c.minPx);
        EXPECT_LE(width, c.maxPx);
        EXPECT_NEAR((r.first + r.last) / 2.0, 50, 1.5) << "the turn keeps the figure in place";
        if (c.side == 1) {
            EXPECT_EQ(r.front, 0);
            EXPECT_GT(r.side, 0);
        } else if (c.side == 0) {
            EXPECT_GT(r.front, 0);
            EXPECT_EQ(r.side, 0);
        }
        if (c.nose == 1) {
            EXPECT_GT(r.noseX, 50);
        } else if (c.nose == -1) {
            EXPECT_GE(r.noseX, 0);
            EXPECT_LT(r.noseX, 50);
        } else if (c.nose == 0) {
            EXPECT_EQ(r.noseX, -1);
        }
    }
}

TEST_F(FacingViewsTest, NeverVanishesThroughAWholeTurn) {
    for (int yaw = 0; yaw < 360; yaw += 5) {
        Yaw(static_cast<float>(yaw));
        const Row r = Scan();
        EXPECT_GE(r.last - r.first + 1, 6) << "yaw " << yaw;
    }
}

TEST_F(FacingViewsTest, FollowsATurnMadeDuringFrames) {
    // The turn is applied after the frame's updates and animations, so game code that reads the
    // views' placement after a frame sees the turn of that frame.
    Yaw(90);
    world_.Frame(1 / 60.0, false);
    EXPECT_EQ(facing_->view(), FacingViews::View::Side);
    EXPECT_TRUE(facing_->side[0]->activeSelf());
    EXPECT_FALSE(facing_->front[0]->activeSelf());
    Yaw(180);
    world_.Frame(1 / 60.0, false);
    EXPECT_EQ(facing_->view(), FacingViews::View::Front);
}

TEST_F(FacingViewsTest, WithoutASideViewTheFrontTurns) {
    facing_->side[0]->SetActive(false);
    facing_->side.clear();
    Yaw(90);
    const Row r = Scan();
    EXPECT_GT(r.front, 30) << "the front stays, drawn at full width";
}

}  // namespace
}  // namespace engine::test
