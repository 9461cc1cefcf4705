// A game process for the kill test: "record" runs frames and records one event per frame, writing
// "F <n>" to stdout after each frame (n = events recorded so far); "drain" starts again on the same
// data and sends everything still pending, then exits.
//
//   services_kill_child record|drain DATA_DIR ASSETS_DIR BASE_URL TRIAL TOKEN
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "src/core/Utils.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"
#include "src/services/NativeServices.h"
#include "src/services/TrackingManager.h"
#include "tests/support/WaitFor.h"

int main(int argc, char** argv) {
    if (argc != 7) return 2;
    const std::string mode = argv[1];
    engine::Log::SetEcho(false);
    engine::Paths::SetPersistentDataPath(argv[2]);
    engine::Paths::SetAssetsPath(argv[3]);
    engine::World::Options options;
    options.assetsDir = argv[3];
    engine::World world(options);

    auto info = std::make_shared<Zandor::GameInfo>();
    info->apiURL = Zandor::Utils::EncodeBase64(argv[4]);
    info->trackingEventAPI = "tracking/event";
    info->zandorToken = argv[6];
    info->buildNumber = "1";
    info->buildVersion = "kill";
    // The server is on this machine: reachable whatever the network.
    Zandor::NativeServices::SetHooks({.isInternetConnected = [] { return true; }});
    Zandor::DeviceInfo::Instance().Init(nullptr);
    Zandor::TrackingManager& tracking = *Zandor::TrackingManager::Instance();
    tracking.Initialize(info);
    tracking.SetZDUID(Zandor::DeviceInfo::Instance().ZDUID());

    if (mode == "record") {
        for (long n = 1;; ++n) {
            tracking.SendEvent("kill_test", std::string(argv[5]) + "-" + std::to_string(n));
            world.Step();
            const std::string line = "F " + std::to_string(n) + "\n";
            if (::write(1, line.data(), line.size()) < 0) return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (!engine::test::StepUntil(
            world, [&] { return tracking.PendingEvents().empty() && !tracking.IsSendingEvent(); },
            std::chrono::seconds(120)))
        return 3;
    world.Step();
    world.Shutdown();
    engine::Preferences::CloseDefault();
    return 0;
}
