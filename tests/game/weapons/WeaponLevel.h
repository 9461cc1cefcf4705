#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "src/game/characters/Character.h"
#include "tests/game/mechanics/PinLevelFixture.h"

namespace weapontest {

// A level of the shipped assets with its run begun, driven by whole frames of the engine loop and
// the engine's pointer input (see the pin level fixture), with lookups by object name.
class WeaponLevel : public pintest::PinLevel {
  protected:
    template <class T>
    T* Find(const std::string& name) const {
        engine::GameObject* o = world->FindObject(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    BoltfallGame::Character* C(const std::string& name) const { return Find<BoltfallGame::Character>(name); }
    // Steps until `done` holds, at most `seconds` of game time (headless frames are a fixed 1/60 s,
    // so this is exact game time, not a wall-clock wait); true when it held.
    bool RunFor(float seconds, const std::function<bool()>& done);
    // Steps `seconds` of game time, calling `each` after every frame.
    void RunSeconds(float seconds, const std::function<void()>& each = {});
    bool Lost() const;
    float Now() const;
};

}  // namespace weapontest
