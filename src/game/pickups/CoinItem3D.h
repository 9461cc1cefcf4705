#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/core/IntEvent.h"

namespace engine {
class Collider2D;
}

namespace BoltfallGame {

// A coin placed in a level. The hero (and only the hero: girls, opponents and drops pass it)
// collects it by touching its trigger: it raises InGameCoinEvent with 5 (the game view credits
// them), lets its pick-up effect play on in its parent's place, hides the coin and goes 0.1 s
// later. A coin is collected once.
class CoinItem3D : public engine::Component {
  public:
    static constexpr int COINS = 5;
    static constexpr float REMOVE_DELAY = 0.1f;

    engine::Ref<engine::GameObject> objEffect;
    engine::Ref<engine::GameObject> objDisplay;
    std::shared_ptr<Zandor::IntEvent> InGameCoinEvent;
    bool isCollect = false;

    template <class V>
    void Reflect(V& v) {
        v("objEffect", objEffect);
        v("objDisplay", objDisplay);
        v("InGameCoinEvent", InGameCoinEvent);
    }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace BoltfallGame
