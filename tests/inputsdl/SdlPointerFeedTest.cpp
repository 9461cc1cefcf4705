// SDL window events to pointer samples: ids of buttons and fingers, touch positions.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/inputsdl/SdlPointerFeed.h"

using namespace engine;

namespace {

// SDL gives finger positions as fractions of the window, so x and y here run from 0 to 1 and not
// in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Mouse coordinates are whole pixels already. `which` names the mouse: SDL_TOUCH_MOUSEID marks an
// event that SDL made from a touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

TEST(SdlPointerFeedTest, FingersTakeTheLowestFreeTouchId) {
    World world(World::Options{"", 1, false});
    auto& input = world.GetOrAddSystem<InputSystem>();
    SdlPointerFeed feed(input);
    // The finger fractions are multiplied by this size: 0.5 * 200 and 0.25 * 400 give the (100,
    // 100) expected below.
    feed.SetScreenSize({200, 400});
    feed.Handle(Finger(SDL_FINGERDOWN, 70, 0.5f, 0.25f));
    feed.Handle(Finger(SDL_FINGERDOWN, 71, 0.1f, 0.1f));
    world.Step(1);
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.Position(0), Vec2(100, 100)) << "touch positions are scaled to pixels";
    feed.Handle(Finger(SDL_FINGERUP, 70, 0.5f, 0.25f));
    feed.Handle(Finger(SDL_FINGERDOWN, 72, 1, 1));  // takes id 0, now free
    feed.Handle(Finger(SDL_FINGERMOTION, 71, 0.2f, 0.1f));
    // The release, the new press and the move all fall in one step, so id 0 reports both a release
    // and a press.
    world.Step(1);
    EXPECT_TRUE(input.WasReleasedThisFrame(0));
    EXPECT_TRUE(input.WasPressedThisFrame(0)) << "the new finger reuses id 0 in the same frame";
    EXPECT_EQ(input.Position(0), Vec2(200, 400));
    // Finger 71 keeps id 1 although id 0 was free for a moment: 0.2 * 200 and 0.1 * 400 are its
    // new (40, 40).
    EXPECT_EQ(input.Position(1), Vec2(40, 40));
    EXPECT_TRUE(input.IsHeld(1));
}

TEST(SdlPointerFeedTest, MouseButtonsAreNegativeIdsAndTouchMiceAreSkipped) {
    World world(World::Options{"", 1, false});
    auto& input = world.GetOrAddSystem<InputSystem>();
    SdlPointerFeed feed(input);
    feed.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6));
    feed.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6));
    // The middle button would be id -3, after -1 for left and -2 for right.
    feed.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 6, SDL_TOUCH_MOUSEID));
    world.Step(1);
    EXPECT_TRUE(input.IsHeld(-1));
    EXPECT_TRUE(input.IsHeld(-2));
    EXPECT_FALSE(input.IsHeld(-3)) << "a mouse event made from a touch";
    EXPECT_EQ(input.Position(-1), Vec2(5, 6));
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
