#pragma once

#include "engine/core/Component.h"

namespace engine {

class Preferences;
class World;

// Writes the preference store when the application is paused (sent to the background) or quits,
// and when it is destroyed itself. Install() puts one on a persistent object of the world, so it
// survives scene loads; a scene may also carry one (type "PreferencesAutoSave").
class PreferencesAutoSave : public Component {
  public:
    // The component of `world`, added on first call to a persistent object "[Preferences]".
    // `store` nullptr: the game's store, Preferences::Default(), looked up at each save. A store
    // given here must outlive the world.
    static PreferencesAutoSave& Install(World& world, Preferences* store = nullptr);

    void SetStore(Preferences* store) { store_ = store; }
    void SaveNow();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    Preferences* store_ = nullptr;
};

}  // namespace engine
