#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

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
    // Scenes played when the packaged configuration lists no levels (a build without level data).
    std::vector<std::string> standInLevels;

    template <class V>
    void Reflect(V& v) {
        v("withAds", withAds);
        v("standInLevels", standInLevels);
    }

    // The start as a routine; finishes when the game view has begun its first level.
    static engine::Routine Start(engine::World& world, bool withAds,
                                 std::vector<std::string> standInLevels = {});
    // The game view once pushed (nullptr before).
    static GameView* PushedView();

  protected:
    void OnStart() override;
};

}  // namespace BoltfallGame
