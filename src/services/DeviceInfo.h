#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "src/core/Singleton.h"

namespace Zandor {

class GameInfo;
struct AuthenInfo;

// The installation's identity: the user identifier (ZDUID, made once and kept in the preference
// store), the device facts the maker's server wants with every request, and the announcement of
// the installation to the server.
//
// States: not initialised --Init--> initialised (identifier loaded, or created in this run with
// shouldTrackFirstOpen set). The identifier goes from empty to set once and is never replaced,
// except by a forced authentication answer.
class DeviceInfo : public Utilities::Singleton<DeviceInfo> {
  public:
    static constexpr const char* TAG = "[DeviceInfo]";
    static constexpr const char* AUTHEN_V2 = "player/auth/v2";
    static constexpr const char* PLATFORM = "Android";

    // Collects the device facts and loads or creates the identifier, then calls callback. Runs
    // once per run: later calls do nothing and do not call back.
    void Init(const std::function<void()>& callback);
    void GenerateZDUID(const std::string& fromID);
    // The name-based identifier of uid (MD5 in the 8-4-4-4-12 layout of version 3).
    static std::string GenerateUID(const std::string& uid);
    // A new random identifier in its 36-character lower-case form.
    static std::string NewGuid();
    // Posts the installation's announcement (start it on the component that owns the wait). With
    // force, a "zduid" answer replaces the identifier; callers pass false.
    engine::Routine RequestingZDUID(std::shared_ptr<GameInfo> gameInfo, bool force);

    const std::string& Platform() const { return platform; }
    const std::string& AdvertisingID() const { return advertisingID; }
    const std::string& DeveloperDeviceID() const { return developerDeviceID; }
    std::int32_t LimitedAdTrackingInteger() const { return limitedAdTrackingInteger; }
    // Asks the device again while the stored country is empty.
    const std::string& Country();
    const std::string& DeviceModel() const { return deviceModel; }
    const std::string& OsVersion() const { return osVersion; }
    const std::string& ZDUID() const { return zdUID; }
    bool ShouldTrackFirstOpen() const { return shouldTrackFirstOpen; }
    bool ShouldReAuthen() const { return shouldAuthen; }
    bool IsInitialized() const { return isInitialized; }
    bool IsRequestingZDUID() const { return isRequestingZDUID; }

    // The authentication body as it would be sent now.
    AuthenInfo MakeAuthenInfo(const GameInfo& gameInfo) const;

    // The desktop's own facts: the machine's model and operating-system texts, and a stable
    // device identifier derived from (never equal to) the machine identifier.
    static std::string MachineModel();
    static std::string MachineOsVersion();
    static std::string MachineDeviceId();

  private:
    std::string platform = PLATFORM;
    std::string advertisingID;
    std::string developerDeviceID;
    std::int32_t limitedAdTrackingInteger = 0;
    std::string country;
    std::string deviceModel;
    std::string osVersion;
    std::string zdUID;
    bool isInitialized = false;
    bool shouldAuthen = false;
    bool shouldTrackFirstOpen = false;
    bool isRequestingZDUID = false;
};

}  // namespace Zandor
