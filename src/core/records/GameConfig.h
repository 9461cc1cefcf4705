#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/records/AdsFrequencyDef.h"
#include "src/core/records/RecordLibrary.h"

namespace Zandor {

// The game configuration: downloaded as JSON, cached in "save.bin", packaged as "Config/data.bin".
// A null nested frequency record reads as its defaults.
struct GameConfig {
    static constexpr std::string_view kRecordType = "Zandor.GameConfig";
    static constexpr std::string_view kRecordLibrary = Zandor::kRecordLibrary;

    std::string cfgId = "localConfig";
    std::int32_t pushNotificationMinLevel = 15;
    std::string debugCode;
    std::int32_t reviewLevel = 5;
    bool showCrossPromote = false;
    // Null (no list delivered) is told apart from an empty list: files and JSON keep the null.
    std::optional<std::vector<std::string>> levelsData = std::vector<std::string>{};
    AdsFrequencyDef adsFrequencyDef;
    std::string discordLink;
    std::int32_t giftLevel = 10;
    bool checkiOS145 = false;
    std::int32_t attMinLevel = 5;
    float audioAdsTimer = 30.0f;

    template <class V>
    void Reflect(V& v) {
        v("cfgId", cfgId);
        v("pushNotificationMinLevel", pushNotificationMinLevel);
        v("debugCode", debugCode);
        v("reviewLevel", reviewLevel);
        v("showCrossPromote", showCrossPromote);
        v("levelsData", levelsData);
        v("adsFrequencyDef", adsFrequencyDef);
        v("discordLink", discordLink);
        v("giftLevel", giftLevel);
        v("checkiOS145", checkiOS145);
        v("attMinLevel", attMinLevel);
        v("audioAdsTimer", audioAdsTimer);
    }

    bool operator==(const GameConfig&) const = default;
};

}  // namespace Zandor
