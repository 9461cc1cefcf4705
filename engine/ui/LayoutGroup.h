#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

// Places the active children (those with a RectTransform) of its object in reading order inside
// its rectangle minus the padding. A laid-out child is anchored to the parent's top-left corner;
// its anchors, position and size are owned by the group from then on (its pivot is kept). With
// fitContent the group's own height follows its content (padding included), which is what a
// scroll list's content object wants.
//
// Layout runs before the UI is hit-tested, updated or drawn (UiSystem), children's groups before
// their parents', so a parent list sees the fitted size of a nested list.
class LayoutGroup : public Component {
  public:
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    bool fitContent = false;

    template <class V>
    void Reflect(V& v) {
        v("paddingLeft", paddingLeft);
        v("paddingRight", paddingRight);
        v("paddingTop", paddingTop);
        v("paddingBottom", paddingBottom);
        v("fitContent", fitContent);
    }

    // Lays this group's children out now.
    virtual void Arrange() = 0;
    // Arranges every enabled group of the active subtree under root, deepest first.
    static void ArrangeTree(GameObject& root);

  protected:
    std::vector<RectTransform*> Children() const;
    // Puts child's top-left corner at (left, top) below the group's top-left corner, at this size.
    static void Place(RectTransform& child, float left, float top, Vec2 size);
    // Sets the group's own height to contentHeight plus the vertical padding (fitContent only).
    void FitHeight(float contentHeight);
};

// One column of children, top to bottom, each keeping its height. With controlChildWidth each
// child spans the inner width; otherwise it keeps its width and is placed at childAlignX (0 left,
// 0.5 centred, 1 right).
class VerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool controlChildWidth = true;
    float childAlignX = 0.5f;

    template <class V>
    void Reflect(V& v) {
        LayoutGroup::Reflect(v);
        v("spacing", spacing);
        v("controlChildWidth", controlChildWidth);
        v("childAlignX", childAlignX);
    }

    void Arrange() override;
};

// Rows of equal cells, left to right then top to bottom. columns > 0 fixes the count; 0 fits as
// many as the inner width holds (at least one). The block of cells is placed at childAlignX
// across the inner width.
class GridLayoutGroup : public LayoutGroup {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;
    float childAlignX = 0.5f;

    template <class V>
    void Reflect(V& v) {
        LayoutGroup::Reflect(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("columns", columns);
        v("childAlignX", childAlignX);
    }

    void Arrange() override;
    // The column count the current width gives.
    int ColumnCount() const;
};

}  // namespace engine
