#pragma once

#include "src/game/mechanics/ObstacleItem.h"

namespace BoltfallGame {

// A boulder that rolls down the level; characters treat it like any heavy obstacle. It leaves the
// level when it falls into the dead zone.
class RollingRock : public ObstacleItem {
  public:
    RollingRock() { Type = OBSTACLE_TYPE::ROLLING_ROCK; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void OnCreate() override;

  private:
    int deadZoneLayer = -1;
};

}  // namespace BoltfallGame
