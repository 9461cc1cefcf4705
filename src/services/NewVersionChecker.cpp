/*
 * Compares the game's own build number with the one the server reports and remembers whether the
 * store's is higher. StartCheckingNewVersion starts at most one routine at a time; the routine
 * posts the bundle id, waits, and sets the two flags only when both numbers can be read.
 */
#include "src/services/NewVersionChecker.h"

#include <charconv>
#include <exception>

#include "engine/core/FieldIO.h"
#include "engine/net/WebRequest.h"
#include "engine/records/JsonRecord.h"
#include "src/core/Logger.h"
#include "src/services/GameInfo.h"
#include "src/services/MakerApi.h"
#include "src/services/ServiceRecords.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(NewVersionChecker, "NewVersionChecker");

void NewVersionChecker::StartCheckingNewVersion(std::shared_ptr<GameInfo> gameInfo) {
    if (checking_.IsRunning() || isNewVersionChecked || !gameInfo) return;
    checking_ = StartRoutine(CheckingNewVersion(std::move(gameInfo)));
}

// The shared pointer is taken by value so that the routine's frame keeps the asset alive while it
// waits for the answer.
engine::Routine NewVersionChecker::CheckingNewVersion(std::shared_ptr<GameInfo> gameInfo) {
    VersionData body;
    body.bundleId = gameInfo->bundleId;
    auto request = MakerApi::PostRecord(*gameInfo, UPDATER_API, body, MakerApi::kTimeout);
    co_await engine::Await(request->Send());
    try {
        switch (MakerApi::Classify(*request)) {
            case MakerApi::Outcome::Failed:
                Logger::Error("Error: " + request->error(), Logger::TAG);
                break;
            case MakerApi::Outcome::Other:
                break;
            case MakerApi::Outcome::Success: {
                ResponseData answer;
                // An exception from reading the answer ends in the handler below with
                // isNewVersionChecked still false, so a later call asks again.
                engine::JsonRecord::FromText(request->text(), answer);
                Logger::Info("Response data: " + request->text() + " vs data: " + answer.message, TAG);
                long long mine = 0, store = 0;
                if (!answer.message.empty() && MakerApi::ParseWhole(gameInfo->buildNumber, mine) &&
                    MakerApi::ParseWhole(answer.message, store)) {
                    isNewVersionChecked = true;
                    // Build "120" against an answer of "125" gives true; equal numbers give false.
                    hasNewBuildVersion = mine < store;
                }
                break;
            }
        }
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
    }
}

}  // namespace Zandor
