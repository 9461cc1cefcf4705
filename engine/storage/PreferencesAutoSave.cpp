#include "engine/storage/PreferencesAutoSave.h"

#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PreferencesAutoSave, "PreferencesAutoSave");

PreferencesAutoSave& PreferencesAutoSave::Install(World& world, Preferences* store) {
    auto* existing = world.FindObjectOfType<PreferencesAutoSave>(true);
    if (!existing) {
        GameObject* holder = world.CreateObject("[Preferences]");
        world.MakePersistent(holder);
        existing = holder->AddComponent<PreferencesAutoSave>();
    }
    existing->SetStore(store);
    return *existing;
}

void PreferencesAutoSave::SaveNow() {
    // Without a store of its own it saves the game's store, unless nothing has opened it yet (then
    // nothing can have changed).
    Preferences* prefs = store_ ? store_ : Preferences::DefaultIfOpen();
    if (prefs) prefs->Save();  // logs its own failures and keeps the changes for the next try
}

void PreferencesAutoSave::OnApplicationPause(bool paused) {
    // Going to the background is the last moment the game is sure to run: save on the way out.
    if (paused) SaveNow();
}

void PreferencesAutoSave::OnApplicationQuit() {
    SaveNow();
}

void PreferencesAutoSave::OnDestroy() {
    SaveNow();
}

}  // namespace engine
