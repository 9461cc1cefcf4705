#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace BoltfallGame {

class GameView;
class UIManager;

// Starts the game straight into the game view on the first not-completed level of the packaged
// configuration: the view manager and the game application are made, the progress file is read,
// the packaged level list is applied and the game view is pushed, begun and made ready. The boot
// sequence does the full start-up; this one is for scenes that want the level loop without it.
class GameStart : public engine::Component {
  public:
    // Also start the ad service (the program does; tests that drive ads make their own).
    bool withAds = true;

    template <class V>
    void Reflect(V& v) {
        v("withAds", withAds);
    }

    // The start as a routine; finishes when the game view has begun its first level.
    static engine::Routine Start(engine::World& world, bool withAds);
    // The game view once pushed (nullptr before).
    static GameView* PushedView();

    // The pieces of the start, for tools and tests that play chosen levels:
    // plays `levels` (scene names of the build, or scene paths, which are then counted as level
    // scenes of the build) from the first not completed;
    static void UseLevels(const std::vector<std::string>& levels);
    // pushes the game view, begins its first level and makes it ready; `begun` receives the view
    // (nullptr when the template holds none).
    static void PushGameView(UIManager& ui, std::function<void(GameView*)> begun = nullptr);

  protected:
    void OnStart() override;
};

}  // namespace BoltfallGame
