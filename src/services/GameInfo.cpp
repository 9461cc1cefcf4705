/*
 * Works out which server address and token the run uses, choosing between run-wide overrides and
 * the values stored in the asset. The overrides live in one static object shared by every
 * GameInfo, so they hold whichever asset is asked. LoadDefault fetches the packaged asset and
 * needs a current world.
 */
#include "src/services/GameInfo.h"

#include <exception>

#include "engine/core/Assets.h"
#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "src/core/Logger.h"
#include "src/core/Utils.h"

namespace Zandor {
ENGINE_REGISTER_ASSET(GameInfo, "GameInfo");

namespace {
struct Overrides {
    std::string apiUrl;
    std::string token;
};
// The function-local static is built on first use, so no other static's initialisation order
// matters.
Overrides& RunOverrides() {
    static Overrides overrides;
    return overrides;
}
}  // namespace

// Both values are replaced on each call, so an empty argument also drops an earlier override.
// "host/api" becomes "host/api/", while an empty address stays empty and still reads as "no
// override".
void GameInfo::SetOverrides(std::string apiUrl, std::string token) {
    if (!apiUrl.empty() && apiUrl.back() != '/') apiUrl += '/';
    RunOverrides() = Overrides{std::move(apiUrl), std::move(token)};
}

// An override is returned as it stands; only the asset's text goes through Base64 decoding.
std::string GameInfo::ApiUrl() const {
    if (!RunOverrides().apiUrl.empty()) return RunOverrides().apiUrl;
    try {
        return Utils::DecodeBase64(apiURL);
    } catch (const std::exception& e) {
        if (!reportedBadUrl_) Logger::Error(std::string("apiURL of GameInfo: ") + e.what(), Logger::TAG);
        reportedBadUrl_ = true;
        return {};
    }
}

std::string GameInfo::Token() const {
    return RunOverrides().token.empty() ? zandorToken : RunOverrides().token;
}

std::shared_ptr<GameInfo> GameInfo::LoadDefault() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    std::string error;
    auto info = world->assets().Load<GameInfo>(kAssetPath, &error);
    if (!info) Logger::Error("Cannot load " + std::string(kAssetPath) + ": " + error, Logger::TAG);
    return info;
}

}  // namespace Zandor
