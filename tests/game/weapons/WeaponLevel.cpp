/*
 * Steps a level at 60 frames per game second: RunFor tests its condition before each step,
 * RunSeconds calls back after each one, and both drop a fraction of a frame.
 */
#include "tests/game/weapons/WeaponLevel.h"

#include "engine/core/Clock.h"

namespace weapontest {

bool WeaponLevel::RunFor(float seconds, const std::function<bool()>& done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (done()) return true;
        Step(1);
    }
    // Checks the frame just stepped too: RunFor(1, done) steps up to 60 times but checks up to 61
    // times.
    return done();
}

void WeaponLevel::RunSeconds(float seconds, const std::function<void()>& each) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        Step(1);
        if (each) each();
    }
}

bool WeaponLevel::Lost() const {
    return game->GetRunState() == BaseGame::BaseGame::RunState::LOSE;
}

float WeaponLevel::Now() const {
    return static_cast<float>(world->clock().time);
}

}  // namespace weapontest
