/*
 * Obtains the game's configuration and hands it to a callback, from the best source at hand.
 * StartLoadingConfig asks the server for the address of the current configuration; a new address
 * is downloaded, directly or through the server's proxy, and otherwise the cached file or the
 * packaged default is used. The cache file and the stored CONFIG_URL belong together and are
 * updated together. isRequestingConfig keeps requests from overlapping, and isOnlineConfigLoaded
 * tells StartCheckingNewConfig whether to ask again.
 */
#include "src/services/RemoteConfig.h"

#include <charconv>
#include <exception>

#include "engine/net/WebRequest.h"
#include "engine/records/JsonRecord.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"
#include "src/core/Utils.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"
#include "src/services/MakerApi.h"
#include "src/services/SaveString.h"
#include "src/services/ServiceRecords.h"

namespace Zandor {

engine::Routine RemoteConfig::StartLoadingConfig(std::shared_ptr<GameInfo> gameInfo, Callback callbackRes) {
    // A call turned away here returns without running its callback.
    if (isRequestingConfig || !gameInfo) co_return;
    isRequestingConfig = true;
    // With "41" saved and "42" in the asset this is true, and the fallbacks then skip the cached
    // file, which came from another build, in favour of the packaged one. This class only reads
    // the saved number.
    const bool forceLoadDefault = OfflineData::GetString(SaveString::BUILD_NUMBER) != gameInfo->buildNumber;

    DeviceInfo& device = DeviceInfo::Instance();
    RemoteConfigRequestInfo body;
    body.bundleId = gameInfo->bundleId;
    body.zdUid = device.ZDUID();
    body.platform = device.Platform();
    long long build = 0;
    // ParseWhole reads a long long, but the field has 32 bits: "3000000000" parses yet exceeds
    // 2147483647, so the field keeps its default instead of a truncated number.
    if (MakerApi::ParseWhole(gameInfo->buildNumber, build) && build >= INT32_MIN && build <= INT32_MAX)
        body.buildNumber = static_cast<std::int32_t>(build);
    auto request = MakerApi::PostRecord(*gameInfo, gameInfo->remoteConfigAPI, body, MakerApi::kTimeout);
    co_await engine::Await(request->Send());

    switch (MakerApi::Classify(*request)) {
        case MakerApi::Outcome::Failed:
            Logger::Error("Error: " + request->error(), Logger::TAG);
            // isOnlineConfigLoaded stays false here and in the Other case, so
            // StartCheckingNewConfig will ask the server again.
            co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
            break;
        case MakerApi::Outcome::Other:
            co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
            break;
        case MakerApi::Outcome::Success: {
            ResponseData answer;
            bool hasAnswer = false;
            try {
                engine::JsonRecord::FromText(request->text(), answer);
                hasAnswer = true;
            } catch (const std::exception& e) {
                Logger::Error(e.what(), Logger::TAG);
            }
            const std::string stored = OfflineData::GetString(SaveString::CONFIG_URL);
            // Any message containing "http" is taken as an address. Without one the question
            // counts as settled for this run, and the packaged default replaces the cached copy.
            if (!hasAnswer || answer.message.find("http") == std::string::npos) {
                isOnlineConfigLoaded = true;
                co_await LoadOfflineConfig(callbackRes, true);
            } else if (answer.message != stored) {
                co_await LoadOnlineConfig(gameInfo, answer.message, callbackRes, forceLoadDefault);
            } else {
                // The server names the address already stored, so the cached file is current and
                // is used even when the build number has changed. If the file is gone,
                // LoadOfflineConfig falls back to the packaged default.
                isOnlineConfigLoaded = true;
                co_await LoadOfflineConfig(callbackRes, false);
            }
            break;
        }
    }
    co_await engine::NextFrame{};
    // The branches above must all come through here; a flag left true would turn away every later
    // call.
    isRequestingConfig = false;
}

// The parameters are taken by value because the routine is suspended during the download, and
// references to the caller's objects might not outlive the wait.
engine::Routine RemoteConfig::LoadOnlineConfig(std::shared_ptr<GameInfo> gameInfo, std::string url,
                                               Callback callbackRes, bool forceLoadDefault) {
    auto request = MakerApi::Get(url);
    co_await engine::Await(request->Send());
    std::string text;
    if (request->result() != engine::WebResult::Success) {
        Logger::Error("Error: " + request->error() + " - url: " + url, Logger::TAG);
        // Capturing text by reference works because the retry is awaited, so text outlives the
        // callback. An empty text afterwards means that both attempts failed.
        co_await RetryingWithProxyURL(gameInfo, url, [&text](const std::string& t) { text = t; });
    } else {
        text = request->text();
    }

    GameConfig config;
    bool readable = false;
    if (!text.empty()) {
        try {
            engine::JsonRecord::FromText(text, config);
            readable = true;
        } catch (const std::exception& e) {
            // A damaged download is not applied: the run goes on with the cached or default copy
            // and asks the server again when the connection next comes back.
            Logger::Error(std::string("Configuration from ") + url + " is unreadable: " + e.what(),
                          Logger::TAG);
        }
    }
    if (!readable) {
        co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
        co_return;
    }
    // The address is stored only once its file is saved. If saving fails, the file is removed, so
    // that an older or partial one is not later taken for the configuration of the stored address.
    if (Utils::SaveFile(config, CONFIG_FILE))
        OfflineData::SetString(SaveString::CONFIG_URL, url);
    else
        Utils::DeleteSaveFile(CONFIG_FILE);
    // The download is already cached at this point, so an exception from the callback is only
    // logged and the configuration still counts as loaded.
    try {
        if (callbackRes) callbackRes(config);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), Logger::TAG);
    }
    isOnlineConfigLoaded = true;
    co_await engine::NextFrame{};
}

// Makes one attempt through the server, with the full address appended to the proxy path.
// callbackDone runs once on either path, with an empty text on failure, which LoadOnlineConfig
// treats as nothing to read.
engine::Routine RemoteConfig::RetryingWithProxyURL(std::shared_ptr<GameInfo> gameInfo, std::string URL,
                                                   std::function<void(const std::string&)> callbackDone) {
    auto request = MakerApi::Get(gameInfo->ApiUrl() + PROXY_PATH + URL);
    co_await engine::Await(request->Send());
    if (request->result() != engine::WebResult::Success) {
        Logger::Error(request->error(), "[ProxyRetry-RemoteConfig]");
        callbackDone(std::string());
    } else {
        callbackDone(request->text());
    }
}

engine::Routine RemoteConfig::LoadOfflineConfig(Callback callbackRes, bool forceLoadDefault) {
    if (!forceLoadDefault && Utils::IsSaveFileExist(CONFIG_FILE)) {
        // C++ does not allow co_await inside a catch handler, so the failure is noted here and
        // handled after the block.
        bool failed = false;
        try {
            const GameConfig config = Utils::LoadFile<GameConfig>(CONFIG_FILE);
            // The callback runs inside the try, so an exception from it counts as a bad file too:
            // the cache is deleted and the callback runs again with the packaged default.
            if (callbackRes) callbackRes(config);
        } catch (const std::exception& e) {
            Logger::Error(e.what(), Logger::TAG);
            failed = true;
        }
        if (failed) {
            Utils::DeleteSaveFile(CONFIG_FILE);
            co_await LoadDefaultAssetConfig(callbackRes);
        }
    } else {
        co_await LoadDefaultAssetConfig(callbackRes);
    }
    co_await engine::NextFrame{};
}

engine::Routine RemoteConfig::LoadDefaultAssetConfig(Callback callbackRes) {
    // The read is awaited, so the callback can be reached by reference. A lambda copying it
    // crashed with GCC 12: a by-copy capture inside a co_await expression shared the storage of
    // the copied std::function, which was then destroyed twice (only callbacks too large for
    // std::function's inline buffer showed it).
    co_await Utils::GetPackagedAssetData<GameConfig>(DEFAULT_CONFIG,
                                                     [&callbackRes](const GameConfig& config) {
                                                         if (callbackRes) callbackRes(config);
                                                         // Saving the default makes it the cached copy for
                                                         // later offline loads. If that fails, the file is
                                                         // deleted, so no earlier download stays in use.
                                                         if (!Utils::SaveFile(config, CONFIG_FILE))
                                                             Utils::DeleteSaveFile(CONFIG_FILE);
                                                         // Replaces the address of an earlier download,
                                                         // because the cache now holds the packaged copy.
                                                         // Were the old address kept, the server naming it
                                                         // again would be answered from the cache with the
                                                         // wrong content.
                                                         OfflineData::SetString(SaveString::CONFIG_URL, "");
                                                     });
}

// Does nothing once an online answer has settled the configuration. While a request is still
// running, the guard in StartLoadingConfig turns the call away.
engine::Routine RemoteConfig::StartCheckingNewConfig(std::shared_ptr<GameInfo> gameInfo,
                                                     Callback callbackRes) {
    if (!isOnlineConfigLoaded) co_await StartLoadingConfig(std::move(gameInfo), std::move(callbackRes));
}

}  // namespace Zandor
