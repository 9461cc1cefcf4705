#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Reflect.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame::Water2D {

enum class DROP_TYPE : std::int32_t { WATER = 0, LAVA = 1, PAPER = 2, GAS = 3 };
ENGINE_ENUM_NAMES(DROP_TYPE, {"WATER", DROP_TYPE::WATER}, {"LAVA", DROP_TYPE::LAVA},
                  {"PAPER", DROP_TYPE::PAPER}, {"GAS", DROP_TYPE::GAS})

// One drop of water, lava, gas or one roll of paper. Drops of different kinds that touch burn each
// other in a puff of smoke (gas touches nothing); a drop that reaches a dead zone is lost. Either
// way the drop is deleted (the level loop destroys it) and reports its end once through
// `itemDeadEvent`, which its spawner counts.
//
// States: falling -> burned (deleted, reported) or lost (deleted, reported) -> destroyed by the
// next per-frame pass of the level loop.
//
// Layers (set in the templates): water and lava on "Water", paper on "EndPoint", gas on "Gas".
class DropItem : public GameItem {
  public:
    DROP_TYPE dropType = DROP_TYPE::WATER;
    // Set by the spawner; invoked once when the drop is gone.
    std::function<void()> itemDeadEvent;

    template <class V>
    void Reflect(V& v) {
        v("dropType", dropType);
    }

    bool IsBurned() const { return isBurned; }
    bool HasReported() const { return reported_; }

    void OnCreate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void SelfBurned();
    void ReportDead();

    int paperLayer = -1;
    int waterLayer = -1;
    int deadZoneLayer = -1;
    bool isBurned = false;
    bool reported_ = false;
};

}  // namespace BoltfallGame::Water2D
