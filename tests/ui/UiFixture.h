#pragma once

#include <gtest/gtest.h>

#include "tests/support/ColorNear.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiShape.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// A world over the build's assets folder (fonts, sprites) with a 540 x 960 screen, so the
// reference canvas of 1080 x 1920 is drawn at half size, and one canvas at its root.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() : world_(World::Options{BOLTFALL_ASSETS_DIR, 1, false}) {
        Log::SetEcho(false);
        rs().SetResolution(540, 960);
        input();
        canvasObject_ = world_.CreateObject("Canvas");
        canvas_ = canvasObject_->AddComponent<Canvas>();
    }

    RenderSystem& rs() { return world_.GetOrAddSystem<RenderSystem>(); }
    InputSystem& input() { return world_.GetOrAddSystem<InputSystem>(); }
    UiSystem& ui() { return world_.GetOrAddSystem<UiSystem>(); }

    // A UI object with a rectangle under parent (the canvas when null).
    GameObject* Node(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                     Vec2 pos, Vec2 size) {
        GameObject* o = world_.CreateObject(name, &(parent ? parent : canvasObject_)->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    // A centred box of this size and canvas position (its centre), with a hit-testable shape.
    GameObject* Box(const char* name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = Node(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
        auto* s = o->AddComponent<UiShape>();
        s->shape = ShapeKind::Rectangle;
        return o;
    }
    // Canvas units to screen pixels at the fixture's half scale.
    static Vec2 Px(Vec2 canvas) { return {canvas.x * 0.5f, 960 - canvas.y * 0.5f}; }

    Color PixelAt(Vec2 screen) {
        Image img;
        EXPECT_TRUE(rs().RenderToImage(world_, img));
        if (img.empty()) return {};
        return img.ColorAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    World world_;
    GameObject* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
};

inline ::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 0.04f) {
    return ColorsNear(got, want, tolerance);
}

}  // namespace engine::test
