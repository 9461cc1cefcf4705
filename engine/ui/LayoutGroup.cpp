/*
 * Walks a UI hierarchy and writes the children's RectTransforms so that they form a column or a
 * grid. ArrangeTree recurses to the leaves first; each enabled group then measures its own
 * rectangle, works out the slots, hands them to Place and passes the content height to FitHeight.
 * Sizes are read afresh in each pass, so a parent's pass sees the heights its children's passes
 * have just written.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup");
ENGINE_REGISTER_COMPONENT(GridLayoutGroup, "GridLayoutGroup");

namespace {

void ArrangeSubtree(GameObject& o) {
    if (!o.IsAlive() || !o.activeInHierarchy()) return;
    const Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        ArrangeSubtree(t.GetChild(i)->gameObject());
    for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
        if (g->enabled()) g->Arrange();
}

Vec2 InnerSize(const LayoutGroup& g, const Rect& own) {
    // Padding larger than the rectangle gives 0, not a negative size: width 50 with 30 on either
    // side yields 0 instead of -10.
    return {std::max(0.f, own.width - g.paddingLeft - g.paddingRight),
            std::max(0.f, own.height - g.paddingTop - g.paddingBottom)};
}

}  // namespace

void LayoutGroup::ArrangeTree(GameObject& root) {
    ArrangeSubtree(root);
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    const Transform& t = gameObject().transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        GameObject& c = t.GetChild(i)->gameObject();
        // A skipped child takes no slot, so the ones after it close the gap.
        if (!c.IsAlive() || !c.activeSelf()) continue;
        if (auto* rt = c.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, float left, float top, Vec2 size) {
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // With both anchors at the top-left corner the offset runs from there to the pivot, y upwards.
    // Left 10, top 20, size 100 x 40 and a centred pivot give (60, -40).
    child.anchoredPosition = {left + size.x * child.pivot.x, -(top + size.y * (1 - child.pivot.y))};
}

void LayoutGroup::FitHeight(float contentHeight) {
    if (!fitContent) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Vec2 size = rt->size();
    // The current width is passed back unchanged, so that only the height follows the content.
    rt->SetSize({size.x, contentHeight + paddingTop + paddingBottom});
}

void VerticalLayoutGroup::Arrange() {
    auto* own = GetComponent<RectTransform>();
    const Rect r = own ? own->canvasRect() : Rect{};
    const Vec2 inner = InnerSize(*this, r);
    float y = paddingTop;
    bool first = true;
    for (RectTransform* c : Children()) {
        // Spacing goes before each child but the first, so y ends at the last child's bottom edge.
        // Heights 30 and 50 with spacing 10 give a content height of 90.
        if (!first) y += spacing;
        first = false;
        const Vec2 size = c->size();
        const float w = controlChildWidth ? inner.x : size.x;
        // A child wider than the inner width makes the difference negative and sticks out, on both
        // sides when centred.
        const float x = paddingLeft + (inner.x - w) * std::clamp(childAlignX, 0.f, 1.f);
        Place(*c, x, y, {w, size.y});
        y += size.y;
    }
    FitHeight(y - paddingTop);
}

int GridLayoutGroup::ColumnCount() const {
    if (columns > 0) return columns;
    auto* own = GetComponent<RectTransform>();
    const float inner = InnerSize(*this, own ? own->canvasRect() : Rect{}).x;
    const float step = cellSize.x + spacing.x;
    // Guards the division below: a spacing that cancels the cell width, or a value that is not
    // finite, gives one column.
    if (step <= 0 || !std::isfinite(step)) return 1;
    // n cells need n * cell + (n - 1) * spacing.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step)));
}

void GridLayoutGroup::Arrange() {
    auto* own = GetComponent<RectTransform>();
    const Vec2 inner = InnerSize(*this, own ? own->canvasRect() : Rect{});
    const int cols = ColumnCount();
    const auto children = Children();
    const int n = static_cast<int>(children.size());
    // Fewer children than columns narrow the block, so two cells in a grid of four columns are
    // aligned as a pair.
    const int usedCols = std::min(cols, std::max(n, 1));
    const float blockWidth = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    const float x0 = paddingLeft + std::max(0.f, inner.x - blockWidth) * std::clamp(childAlignX, 0.f, 1.f);
    for (int i = 0; i < n; ++i) {
        const int col = i % cols, row = i / cols;
        Place(*children[static_cast<std::size_t>(i)], x0 + col * (cellSize.x + spacing.x),
              paddingTop + row * (cellSize.y + spacing.y), cellSize);
    }
    // Rounds up: 7 children in 3 columns make 3 rows. No children make 0 rows, which leaves just
    // the padding as height.
    const int rows = (n + cols - 1) / cols;
    FitHeight(rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0);
}

}  // namespace engine
