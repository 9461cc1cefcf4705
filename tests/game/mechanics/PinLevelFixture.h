#pragma once

// A pin level from the shipped assets, begun as the game view begins it and played through the
// engine's pointer input: samples in screen pixels, hit-tested against the pins' colliders through
// the level camera, reaching the pins through the handlers bound in their template.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"
#include "src/game/framework/Game.h"
#include "src/game/mechanics/Pin.h"
#include "tests/support/ColorNear.h"
#include "tests/support/ShippedWorld.h"

#define EXPECT_COLOR_NEAR(got, want) EXPECT_TRUE(engine::test::ColorsNear((got), (want), 1e-3f))

namespace pintest {

class PinLevel : public ::testing::Test {
  protected:
    // Loads the scene into a new world and begins its run; the preference store lives in a fresh
    // folder.
    void Load(const char* scene);
    void TearDown() override;

    BoltfallGame::Pin* P(const std::string& name);
    engine::Vec2 Screen(const engine::Vec3& world) const { return camera->WorldToScreenPoint(world); }

    // One pointer (the mouse unless told), one sample per frame.
    void Press(const engine::Vec3& at, int pointer = -1);
    void DragTo(const engine::Vec3& from, const engine::Vec3& to, int steps = 6, int pointer = -1);
    void Release(int pointer = -1);
    void Tap(const engine::Vec3& at, int pointer = -1);
    // Steps until the pin is in the state (at most `seconds` of game time); true when it got there.
    bool RunUntil(BoltfallGame::Pin* pin, BoltfallGame::Pin::STATE state, float seconds = 2);
    // A point on the pin's shaft, a quarter of the way from its origin towards its knot.
    engine::Vec3 Grip(BoltfallGame::Pin* pin) const;
    // Steps frames, noting every sound that started and every rumble.
    void Step(int frames = 1);
    // How often the sound (by its table name) started, and the feedback kind rumbled.
    int Count(const char* sound) const;
    int Count(Zandor::UIFeedbackType kind) const;

    std::unique_ptr<engine::test::ShippedWorld> shipped;
    engine::World* world = nullptr;
    engine::LogCapture log;
    engine::InputSystem* input = nullptr;
    engine::Camera* camera = nullptr;
    BoltfallGame::Game* game = nullptr;
    std::vector<std::string> played;
    std::vector<Zandor::HapticFeedback::Pulse> rumbles;
    std::uint64_t lastVoice = 0;
};

}  // namespace pintest
