#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// Taps the middle of a widget through the pointer input, as a player's mouse click would, and
// runs the frame that handles it. The screen is width x height pixels.
inline void TapWidget(World& world, const GameObject& target, int width = 540, int height = 960) {
    Vec2 centre{-1, -1};
    auto& ui = world.GetOrAddSystem<UiSystem>();
    for (Canvas* canvas : ui.SortedCanvases())
        ui.Walk(*canvas, width, height, [&](GameObject& o, const UiNode& node) {
            if (&o == &target)
                centre = node.toScreen(
                    Vec2(node.rect.x + node.rect.width / 2, node.rect.y + node.rect.height / 2));
        });
    ASSERT_GE(centre.x, 0) << target.name() << " is not on screen";
    world.GetOrAddSystem<InputSystem>().Tap(-1, centre);
    world.Step();
}

}  // namespace engine::test
