#pragma once

#include <cstdint>

#include "engine/core/Reflect.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// Roles of the level's figures. The numeric order matters: an animal beats every lower role.
enum class ROLE : std::int32_t { GIRL = 0, BAD_BOY = 1, MAIN_CHAR = 2, ANIMAL = 3, TIGER = 4, BEAR = 5 };
ENGINE_ENUM_NAMES(ROLE, {"GIRL", ROLE::GIRL}, {"BAD_BOY", ROLE::BAD_BOY}, {"MAIN_CHAR", ROLE::MAIN_CHAR},
                  {"ANIMAL", ROLE::ANIMAL}, {"TIGER", ROLE::TIGER}, {"BEAR", ROLE::BEAR})

// Base of every person and animal of a level. So far it declares what the level controller drives:
// the role it counts targets by and the reactions to pin events. The walking, sight and contact
// behaviour is added by the character code on top of these operations.
class Character : public GameItem {
  public:
    virtual ROLE GetRole() const { return ROLE::GIRL; }
    // A pin started moving.
    virtual void TriggerPinRunning() {}
    // A pin arrived; the map may have changed under the character.
    virtual void TriggerPinFinish() {}
    // Look both ways again for a target.
    virtual void ForceRayCastBothSide() {}
};

}  // namespace BoltfallGame
