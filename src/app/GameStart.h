#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class World;
}

namespace BoltfallGame {

class GameView;

// Starts the game straight into the game view on the first not-completed level of the packaged
// configuration: the view manager and the game application are made, the progress file is read,
// the packaged level list is applied and the game view is pushed, begun and made ready. The boot
// scene holds one; a fuller start-up can call Start itself instead.
class GameStart : public engine::Component {
  public:
    // Also start the ad service (the program does; tests that drive ads make their own).
    bool withAds = true;

    template <class V>
    void Reflect(V& v) {
        v("withAds", withAds);
    }

    // The start as a routine on `owner`; finishes when the game view has begun its first level.
    static engine::Routine Start(engine::World& world, bool withAds);
    // The game view once pushed (nullptr before).
    static GameView* PushedView();

  protected:
    void OnStart() override;
};

}  // namespace BoltfallGame
