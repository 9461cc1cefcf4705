#pragma once

#include <string>

#include "engine/core/DataAsset.h"

namespace Zandor {

// The game's identity and the settings every maker service reads. One asset per game
// (assets/Settings/GameInfo.json), referred to by the boot object. The base address is kept as
// Base64 of its text, as the services expect it; an empty one means "no server": the game then
// runs offline on its cached and packaged data.
//
// The command line (--api-url, --api-token) may replace the address and the token for the run;
// readers go through ApiUrl() and Token() so that the override is seen everywhere.
class GameInfo : public engine::DataAsset {
  public:
    std::string apiURL;  // Base64 of the base address, ending in "/"
    std::string remoteConfigAPI;
    std::string trackingEventAPI;
    std::string zandorToken;
    std::string buildNumber;
    std::string buildVersion;
    // The application identifier the server knows the game by.
    std::string bundleId;
    // The attribution service's key for this game (32 upper-case letters and digits).
    std::string attributionKey;
    std::string trackingConnectAPI;
    std::string playerAuthAPI;
    std::string adMobIOSID;
    std::string iOSAppID;
    std::string FBAppID;

    template <class V>
    void Reflect(V& v) {
        v("apiURL", apiURL);
        v("remoteConfigAPI", remoteConfigAPI);
        v("trackingEventAPI", trackingEventAPI);
        v("zandorToken", zandorToken);
        v("buildNumber", buildNumber);
        v("buildVersion", buildVersion);
        v("bundleId", bundleId);
        v("attributionKey", attributionKey);
        v("trackingConnectAPI", trackingConnectAPI);
        v("playerAuthAPI", playerAuthAPI);
        v("adMobIOSID", adMobIOSID);
        v("iOSAppID", iOSAppID);
        v("FBAppID", FBAppID);
    }

    // The decoded base address (the run's override when one is set); empty when there is none or
    // the stored text is not Base64 (logged once per asset).
    std::string ApiUrl() const;
    // The access token (the run's override when one is set).
    std::string Token() const;
    // buildVersion + "-" + buildNumber.
    std::string AppVersion() const { return buildVersion + "-" + buildNumber; }

    // Run-wide replacements from the command line; an empty text keeps the asset's value. The
    // address is given in plain text; a missing final "/" is added.
    static void SetOverrides(std::string apiUrl, std::string token);

    // The packaged asset "Settings/GameInfo" of the current world, or nullptr (logged) when it is
    // missing.
    static std::shared_ptr<GameInfo> LoadDefault();
    static constexpr const char* kAssetPath = "Settings/GameInfo";

  private:
    mutable bool reportedBadUrl_ = false;
};

}  // namespace Zandor
