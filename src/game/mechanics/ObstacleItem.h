#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

enum class OBSTACLE_TYPE : std::int32_t { ANVIL = 0, TOILET = 1, ROLLING_ROCK = 2 };
ENGINE_ENUM_NAMES(OBSTACLE_TYPE, {"ANVIL", OBSTACLE_TYPE::ANVIL}, {"TOILET", OBSTACLE_TYPE::TOILET},
                  {"ROLLING_ROCK", OBSTACLE_TYPE::ROLLING_ROCK})

// A heavy prop on the layer "Obstacle": an anvil, a rolling rock or a toilet. It does nothing by
// itself; a character whose trigger meets it reads `Type` and the speed of `body` and decides what
// happens to it (a fast anvil or rock kills, a free toilet flushes).
class ObstacleItem : public GameItem {
  public:
    OBSTACLE_TYPE Type = OBSTACLE_TYPE::ANVIL;
    engine::Ref<engine::Rigidbody2D> body;

    template <class V>
    void Reflect(V& v) {
        v("Type", Type);
        v("body", body);
    }
};

}  // namespace BoltfallGame
