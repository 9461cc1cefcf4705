#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/push/PushMessaging.h"
#include "sdk/social/SocialLogin.h"
#include "src/core/Logger.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"
#include "src/services/NativeServices.h"
#include "src/services/RemoteConfig.h"
#include "src/services/ZandorAttribution.h"

namespace engine::test {

// The set-up and tear-down of a test that runs the maker's services (the services fixture, the
// boot fixture): the service singletons and stand-ins outlive a world, so each run starts and
// ends with them back in their first state.
struct ServicesRun {
    // The singletons and stand-ins every services test shares.
    static void ResetServices() {
        Zandor::DeviceInfo::DestroyInstance();
        Zandor::RemoteConfig::DestroyInstance();
        Zandor::Logger::SetUserIdSource(nullptr);
        Zandor::AttributionImpressionBridge::Reset();
        sdk::PushMessaging::Reset();
        sdk::Attribution::Reset();
        sdk::SocialLogin::Reset();
    }
    // A quiet log, saved data in dataDir and the build's assets.
    static void Enter(const std::string& dataDir) {
        engine::Log::SetEcho(false);
        engine::Paths::SetPersistentDataPath(dataDir);
        engine::Paths::SetAssetsPath(BOLTFALL_ASSETS_DIR);
    }
    // Everything Enter and the services changed, undone.
    static void Leave() {
        Zandor::NativeServices::Reset();
        Zandor::GameInfo::SetOverrides("", "");
        engine::Paths::SetPersistentDataPath("");
        engine::Paths::SetAssetsPath("");
        engine::Log::SetEcho(true);
    }
};

}  // namespace engine::test
