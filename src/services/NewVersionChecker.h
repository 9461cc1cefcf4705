#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "src/core/SingletonComponent.h"

namespace Zandor {

class GameInfo;

// Asks the server for the store's newest build number, so that the game view can offer an update.
// idle --StartCheckingNewVersion--> checking --200 with two numbers--> checked (no more checks)
//                                            --any failure--> idle (a later call retries)
class NewVersionChecker : public Utilities::SingletonComponent<NewVersionChecker> {
  public:
    static constexpr const char* UPDATER_API = "rc/build";
    static constexpr const char* TAG = "[NewVersionChecker]";

    void StartCheckingNewVersion(std::shared_ptr<GameInfo> gameInfo);
    bool IsChecking() const { return checking_.IsRunning(); }
    bool HasNewVersionOnStore() const { return hasNewBuildVersion; }
    bool IsNewVersionChecked() const { return isNewVersionChecked; }
    void ResetChecker() { hasNewBuildVersion = false; }

  private:
    engine::Routine CheckingNewVersion(std::shared_ptr<GameInfo> gameInfo);

    bool isNewVersionChecked = false;
    bool hasNewBuildVersion = false;
    engine::RoutineHandle checking_;
};

}  // namespace Zandor
