/*
 * Checks how a canvas turns a window size into canvas units and how rectangles are placed, scaled
 * and hit inside it. The first suite compares the scale and size of a bare canvas with tabulated
 * values. The second lays out one node per case, compares its rectangle with formulas in the
 * canvas width, then converts points back to screen pixels, so layout and hit testing have to
 * agree. The remaining tests cover resizing, scaling about the pivot and sorting between two
 * canvases.
 */
#include <gtest/gtest.h>

#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

struct ScaleCase {
    int w, h;
    float match;
    float scale;
    Vec2 canvas;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, ReferenceResolutionIsScaledToTheScreen) {
    const ScaleCase& c = GetParam();
    World world(World::Options{"", 1, false});
    world.GetOrAddSystem<RenderSystem>().SetResolution(c.w, c.h);
    auto* canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
    EXPECT_NEAR(canvas->size().x, c.canvas.x, 0.5f);
    EXPECT_NEAR(canvas->size().y, c.canvas.y, 0.5f);
}

// At 1280 x 720 the ratios to the reference are 1.18519 in width and 0.375 in height. A match of 0
// gives the first, 1 the second, and 0.5 their geometric mean, sqrt(1.18519 x 0.375) = 0.66667,
// not the average 0.78. The canvas size is the window divided by that scale, here 1920 x 1080.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{540, 960, 1, 0.5f, {1080, 1920}},
                                           ScaleCase{1080, 1920, 0, 1.f, {1080, 1920}},
                                           ScaleCase{1280, 720, 1, 0.375f, {3413.3f, 1920}},
                                           ScaleCase{1280, 720, 0, 1.18519f, {1080, 607.5f}},
                                           ScaleCase{1280, 720, 0.5f, 0.66667f, {1920, 1080}},
                                           ScaleCase{1080, 2400, 1, 1.25f, {864, 1920}},
                                           ScaleCase{1080, 2400, 0, 1.f, {1080, 2400}}));

// A rectangle's expected value as a linear function of the canvas width W (the canvas height is
// 1920 in every window below, since the canvas matches the reference height).
struct Lin {
    float perW, plus;
    float At(float w) const { return perW * w + plus; }
};
struct LayoutCase {
    const char* name;
    bool inStretchedParent;  // laid out inside a parent with 100-unit margins instead of the canvas
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    // Lower left corner and size in canvas units, y up. An x of {1, -320} means 760 when W is
    // 1080.
    Lin x, y, w, h;
};

class AnchorLayout : public UiFixture, public ::testing::WithParamInterface<std::tuple<LayoutCase, Vec2>> {};

TEST_P(AnchorLayout, RectangleFollowsAnchorsAndPivotAtEveryWindowSize) {
    const auto& [c, window] = GetParam();
    rs().SetResolution(static_cast<int>(window.x), static_cast<int>(window.y));
    // Mirrors the scale of a canvas that matches the height: 1280 x 720 gives 0.375 and W =
    // 3413.33, 1080 x 2400 gives 1.25 and W = 864.
    const float scale = window.y / 1920.f;
    const float W = window.x / scale;
    GameObject* parent = nullptr;
    if (c.inStretchedParent)
        parent = Node("Parent", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -200});
    GameObject* o = Node(c.name, parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    o->AddComponent<UiShape>()->shape = ShapeKind::Rectangle;

    const Rect r = o->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(r.x, c.x.At(W), 0.01f);
    EXPECT_NEAR(r.y, c.y.At(W), 0.01f);
    EXPECT_NEAR(r.width, c.w.At(W), 0.01f);
    EXPECT_NEAR(r.height, c.h.At(W), 0.01f);

    // On screen: canvas units times the scale, y flipped. The middle hits, just outside each
    // edge does not.
    auto px = [&](float cx, float cy) { return Vec2(cx * scale, window.y - cy * scale); };
    EXPECT_EQ(ui().HitTestUi(px(r.x + r.width / 2, r.y + r.height / 2)), o);
    // Three screen pixels in canvas units, so the misses lie equally far outside in each window: 8
    // units at scale 0.375, 2.4 at 1.25.
    const float out = 3 / scale;
    EXPECT_NE(ui().HitTestUi(px(r.x - out, r.y + r.height / 2)), o);
    EXPECT_NE(ui().HitTestUi(px(r.x + r.width + out, r.y + r.height / 2)), o);
    EXPECT_NE(ui().HitTestUi(px(r.x + r.width / 2, r.y - out)), o);
    EXPECT_NE(ui().HitTestUi(px(r.x + r.width / 2, r.y + r.height + out)), o);
}

// The size is added to the span between the anchors. "stretched with margins" is W - 40 wide and
// 1920 - 100 = 1820 high with its pivot at (W / 2, 950), so its corner is at x = 20 and y = 950 -
// 910 = 40. In the nested case the parent's lower right corner is (W - 100, 100), which gives x =
// W - 100 - 10 - 50 = W - 160.
const LayoutCase kLayouts[] = {
    {"centred",
     false,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, -50},
     {200, 100},
     {0.5f, 0},
     {0, 860},
     {0, 200},
     {0, 100}},
    {"top right",
     false,
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -30},
     {300, 120},
     {1, -320},
     {0, 1770},
     {0, 300},
     {0, 120}},
    {"stretched with margins",
     false,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, -10},
     {-40, -100},
     {0, 20},
     {0, 40},
     {1, -40},
     {0, 1820}},
    {"bottom bar",
     false,
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 50},
     {-100, 200},
     {0, 50},
     {0, 50},
     {1, -100},
     {0, 200}},
    {"pivot at the corner",
     false,
     {0.25f, 0.5f},
     {0.25f, 0.5f},
     {0, 0},
     {0, 0},
     {100, 100},
     {0.25f, 0},
     {0, 960},
     {0, 100},
     {0, 100}},
    {"inside a stretched parent",
     true,
     {1, 0},
     {1, 0},
     {1, 0},
     {-10, 10},
     {50, 60},
     {1, -160},
     {0, 110},
     {0, 50},
     {0, 60}},
};

INSTANTIATE_TEST_SUITE_P(Windows, AnchorLayout,
                         ::testing::Combine(::testing::ValuesIn(kLayouts),
                                            ::testing::Values(Vec2(540, 960), Vec2(1280, 720),
                                                              Vec2(1080, 2400))));

TEST_F(UiFixture, SetSizeKeepsAnchorsAndGivesTheAskedSize) {
    GameObject* o = Node("Bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50});
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetSize({400, 80});
    EXPECT_EQ(rt->size(), Vec2(400, 80));
    // The anchors span 1080 units in x and nothing in y, so the width is stored as -680 but the
    // height as it is. rect() is measured from the pivot, hence the x of -200 below.
    EXPECT_EQ(rt->sizeDelta, Vec2(400 - 1080, 80));
    EXPECT_EQ(rt->rect(), (Rect{-200, 0, 400, 80}));
}

// Scale turns about the pivot and changes where the widget is hit, not its layout rectangle.
TEST_F(UiFixture, TransformScaleAppliesAboutThePivot) {
    GameObject* o = Node("Scaled", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {100, 100});
    o->AddComponent<UiShape>()->shape = ShapeKind::Rectangle;
    o->transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(o->GetComponent<RectTransform>()->canvasRect(), (Rect{200, 200, 100, 100}));
    // Doubled about its lower left pivot the box covers 200 to 400 on both axes. Grown about its
    // centre it would cover 150 to 350, and both probes would give the opposite answer.
    EXPECT_EQ(ui().HitTestUi(Px({390, 390})), o);        // inside only when scaled
    EXPECT_EQ(ui().HitTestUi(Px({190, 250})), nullptr);  // the pivot corner stays put
}

TEST_F(UiFixture, HigherSortingOrderIsOnTopForHitsAndPixels) {
    GameObject* lowBox = Box("Low", {540, 960}, {400, 400});
    lowBox->GetComponent<UiShape>()->color = Color(1, 0, 0);
    GameObject* topCanvas = world_.CreateObject("Top Canvas");
    auto* top = topCanvas->AddComponent<Canvas>();
    GameObject* highBox = Box("High", {540, 960}, {400, 400}, topCanvas);
    highBox->GetComponent<UiShape>()->color = Color(0, 0, 1);

    // The field is written with no call to announce it, so hit testing and drawing must each pick
    // up the new order by themselves.
    top->sortingOrder = -1;  // enabled later, but sorted below
    EXPECT_EQ(ui().HitTestUi(Px({540, 960})), lowBox);
    EXPECT_TRUE(Near(PixelAt(Px({540, 960})), Color(1, 0, 0)));
    top->sortingOrder = 5;
    EXPECT_EQ(ui().HitTestUi(Px({540, 960})), highBox);
    EXPECT_TRUE(Near(PixelAt(Px({540, 960})), Color(0, 0, 1)));
}

}  // namespace
}  // namespace engine::test
