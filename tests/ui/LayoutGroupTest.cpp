#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

// Canvas units: the fixture's canvas is 1080 x 1920. Panels below are 400 wide, anchored at the
// canvas's bottom-left corner with their top-left corner at (100, 1500).
class LayoutGroups : public UiFixture {
  protected:
    GameObject* Panel(float height) {
        return Node("Panel", nullptr, {0, 0}, {0, 0}, {0, 1}, {100, 1500}, {400, height});
    }
    RectTransform* Child(GameObject* parent, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* c = Node("Item", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {33, -71}, size);
        c->AddComponent<UiShape>()->shape = ShapeKind::Rectangle;
        return c->GetComponent<RectTransform>();
    }
    // A child's rectangle as (left, top) below the panel's top-left corner, and its size.
    static Rect Offset(RectTransform* c) {
        const Rect r = c->canvasRect();
        return {r.x - 100, 1500 - (r.y + r.height), r.width, r.height};
    }
    static void ExpectRect(RectTransform* c, Rect want) {
        const Rect got = Offset(c);
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_NEAR(got.width, want.width, 0.01f);
        EXPECT_NEAR(got.height, want.height, 0.01f);
    }
};

TEST_F(LayoutGroups, VerticalListStacksChildrenSkipsInactiveOnesAndFitsItsHeight) {
    GameObject* panel = Panel(50);
    auto* list = panel->AddComponent<VerticalLayoutGroup>();
    list->paddingLeft = 10;
    list->paddingRight = 30;
    list->paddingTop = 20;
    list->paddingBottom = 5;
    list->spacing = 8;
    list->fitContent = true;
    RectTransform* a = Child(panel, {50, 100});
    RectTransform* hidden = Child(panel, {50, 999});
    hidden->gameObject().SetActive(false);
    RectTransform* b = Child(panel, {70, 40}, {0, 1});  // the pivot must not move the placement
    LayoutGroup::ArrangeTree(*canvasObject_);

    ExpectRect(a, {10, 20, 360, 100});
    ExpectRect(b, {10, 128, 360, 40});
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->size().y, 20 + 100 + 8 + 40 + 5, 0.01f);

    // Without width control the child keeps the width it is given and is aligned.
    list->controlChildWidth = false;
    list->childAlignX = 1;
    b->sizeDelta = {70, 40};
    LayoutGroup::ArrangeTree(*canvasObject_);
    ExpectRect(b, {10 + 360 - 70, 128, 70, 40});
}

struct GridCase {
    const char* name;
    int columns;
    int children;
    Rect last;  // the last child's placement
    float fittedHeight;
};

class GridLayouts : public LayoutGroups, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayouts, CellsFillRowsAndTheContentHeightFollows) {
    const GridCase& c = GetParam();
    GameObject* panel = Panel(10);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 60};
    grid->spacing = {20, 10};
    grid->columns = c.columns;
    grid->childAlignX = 0;
    grid->paddingTop = 5;
    grid->fitContent = true;
    RectTransform* last = nullptr;
    for (int i = 0; i < c.children; ++i)
        last = Child(panel, {1, 1});
    LayoutGroup::ArrangeTree(*canvasObject_);
    if (last) ExpectRect(last, c.last);
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->size().y, c.fittedHeight, 0.01f);
}

// 400 wide holds three 100-wide cells with 20 between them (340), not four (460).
INSTANTIATE_TEST_SUITE_P(
    Table, GridLayouts,
    ::testing::Values(GridCase{"AutoColumns", 0, 7, {0, 5 + 2 * 70, 100, 60}, 5 + 3 * 60 + 2 * 10},
                      GridCase{"TwoColumns", 2, 3, {0, 5 + 70, 100, 60}, 5 + 2 * 60 + 10},
                      GridCase{"OneRow", 0, 3, {240, 5, 100, 60}, 5 + 60}, GridCase{"Empty", 0, 0, {}, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LayoutGroups, AGridCentresItsBlockOfCells) {
    GameObject* panel = Panel(200);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 60};
    grid->spacing = {20, 0};
    RectTransform* first = Child(panel, {1, 1});
    Child(panel, {1, 1});
    LayoutGroup::ArrangeTree(*canvasObject_);
    // Two cells take 220 of 400: 90 on each side.
    ExpectRect(first, {90, 0, 100, 60});
}

TEST_F(LayoutGroups, NestedFittedListsAreMeasuredBeforeTheirParent) {
    GameObject* outer = Panel(10);
    auto* list = outer->AddComponent<VerticalLayoutGroup>();
    list->fitContent = true;
    GameObject* inner = Node("Inner", outer, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {400, 1});
    auto* innerList = inner->AddComponent<VerticalLayoutGroup>();
    innerList->fitContent = true;
    Child(inner, {10, 30});
    Child(inner, {10, 30});
    RectTransform* after = Child(outer, {10, 15});
    LayoutGroup::ArrangeTree(*canvasObject_);
    ExpectRect(after, {0, 60, 400, 15});
    EXPECT_NEAR(outer->GetComponent<RectTransform>()->size().y, 75, 0.01f);
}

TEST_F(LayoutGroups, ADrawnFrameUsesTheLayoutAndAScrollListScrollsOverItsFittedContent) {
    // A 300-high viewport over a fitted list of ten 100-high rows.
    GameObject* view = Panel(300);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Node("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->fitContent = true;
    scroll->content = content->GetComponent<RectTransform>();
    RectTransform* rows[10];
    for (auto*& r : rows)
        r = Child(content, {400, 100});
    rows[1]->gameObject().GetComponent<UiShape>()->color = Color{1, 0, 0, 1};
    // No explicit arrange: the frame does it.
    world_.Step();
    EXPECT_NEAR(scroll->scrollRange(), 700, 0.5f);
    // Row 1 spans 100..200 below the top (1500): its middle is at canvas (300, 1350).
    EXPECT_TRUE(Near(PixelAt(Px({300, 1350})), Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace engine::test
