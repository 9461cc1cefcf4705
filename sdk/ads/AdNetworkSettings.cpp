/*
 * Checks and applies the settings of a simulated ad network, from JSON text or from single name
 * and value options. JSON passes a size check, a parse and a reader per key, all filling a copy
 * that replaces the object only when everything was accepted. An option's value becomes a number
 * first, then its name decides which formats and which field receive it; the settings-file option
 * loads a file into the JSON path instead. Failures are written through error, so callers must
 * pass a valid pointer.
 */
#include "sdk/ads/AdNetworkSettings.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JsonInput.h"

namespace sdk {

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

bool InRange(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Seconds may be negative only where "never" is meant.
bool ReadSeconds(const nlohmann::json& j, const char* key, float& out, bool negativeMeansNever,
                 std::string* error) {
    if (!j.contains(key)) return true;
    double v = 0;
    // With negativeMeansNever the lower bound is -1, so -0.5 passes and -2 is refused.
    if (engine::JsonToFloat(j[key], v) != engine::NumberFault::None ||
        !InRange(v, negativeMeansNever ? -1.0 : 0.0, AdNetworkSettings::kMaxSeconds)) {
        *error = std::string("'") + key + "': expected seconds from 0 to 3600";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Fills a copy and hands it to out only after the last field passed, so a bad latency after a good
// fill changes nothing. Absent fields, like a wholly absent format, keep their values and count as
// success.
bool ReadFormat(const nlohmann::json& j, const char* key, AdFormatSettings& out, std::string* error) {
    if (!j.contains(key)) return true;
    const auto& f = j[key];
    if (!f.is_object()) {
        *error = std::string("'") + key + "': expected an object";
        return false;
    }
    AdFormatSettings s = out;
    if (f.contains("ready")) {
        if (!f["ready"].is_boolean()) {
            *error = std::string("'") + key + ".ready': expected true or false";
            return false;
        }
        s.ready = f["ready"].get<bool>();
    }
    if (f.contains("fill")) {
        double v = 0;
        if (engine::JsonToFloat(f["fill"], v) != engine::NumberFault::None || !InRange(v, 0, 1)) {
            *error = std::string("'") + key + ".fill': expected a number from 0 to 1";
            return false;
        }
        s.fill = v;
    }
    if (f.contains("failFirst")) {
        int v = 0;
        if (engine::JsonToInteger(f["failFirst"], v) != engine::NumberFault::None || v < 0 || v > 1000) {
            *error = std::string("'") + key + ".failFirst': expected a count from 0 to 1000";
            return false;
        }
        s.failFirst = v;
    }
    std::string inner;
    // The inner message starts with a quote, as in 'latency': and so on. Dropping that character
    // and putting the format in front gives 'banner.latency': as one quoted path.
    if (!ReadSeconds(f, "latency", s.latency, false, &inner)) {
        *error = std::string("'") + key + "." + inner.substr(1);
        return false;
    }
    out = s;
    return true;
}

// The whole text must be a number: "0.5x" stops before the end, and empty text is an error.
// from_chars also accepts "inf" and "nan", which the finite check turns away.
bool ParseNumber(std::string_view text, double& out) {
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

}  // namespace

bool AdNetworkSettings::ApplyJson(std::string_view text, std::string* error) {
    if (text.size() > kMaxSettingsBytes) {
        *error = "ad settings: larger than 64 KiB";
        return false;
    }
    auto json = engine::ParseJsonText(text, "ad settings", error);
    if (!json) return false;
    if (!json->is_object()) {
        *error = "ad settings: expected an object";
        return false;
    }
    // Starts from the current values: with the banner fill at 0.5, a text that sets only
    // closeDelay leaves it at 0.5.
    AdNetworkSettings s = *this;
    const auto& j = *json;
    std::string why;
    // The chain stops at the first failure, so the message names the first bad key in this order,
    // not in the order of the text.
    bool ok = ReadFormat(j, "banner", s.banner, &why) &&
              ReadFormat(j, "interstitial", s.interstitial, &why) &&
              ReadFormat(j, "rewarded", s.rewarded, &why) && ReadFormat(j, "audio", s.audio, &why) &&
              ReadSeconds(j, "closeDelay", s.closeDelay, false, &why) &&
              ReadSeconds(j, "videoLength", s.videoLength, false, &why) &&
              ReadSeconds(j, "rewardDelay", s.rewardDelay, true, &why) &&
              ReadSeconds(j, "adguardInitDelay", s.adguardInitDelay, true, &why);
    for (const char* key : {"autoClose", "backgroundImpressions"}) {
        // After a failure the flags are skipped, which keeps the earlier message.
        if (!ok || !j.contains(key)) continue;
        if (!j[key].is_boolean()) {
            why = std::string("'") + key + "': expected true or false";
            ok = false;
        } else {
            (std::string_view(key) == "autoClose" ? s.autoClose : s.backgroundImpressions) =
                j[key].get<bool>();
        }
    }
    if (!ok) {
        *error = "ad settings: " + why;
        return false;
    }
    *this = s;
    return true;
}

// Built once, on first use: five fixed names plus four keys for each of five format parts, 25 in
// all. The empty part yields the names that address every format. A new option has to be added
// both here and in ApplyOption.
const std::vector<std::string>& AdNetworkSettings::OptionNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{"--ad-settings", "--ad-close-delay", "--ad-video-length",
                                     "--ad-reward-delay", "--ad-adguard-delay"};
        for (const char* format : {"", "banner-", "interstitial-", "rewarded-", "audio-"})
            for (const char* key : {"fill", "latency", "fail-first", "ready"})
                out.push_back(std::string("--ad-") + format + key);
        return out;
    }();
    return names;
}

bool AdNetworkSettings::ApplyOption(std::string_view name, std::string_view value, std::string* error) {
    // Handled first because its value is a path, not a number.
    if (name == "--ad-settings") {
        std::string text;
        if (!engine::ReadDataFile(std::string(value), text, error, kMaxSettingsBytes)) return false;
        return ApplyJson(text, error);
    }
    double v = 0;
    // Runs before the name is matched, so an unknown option with a non-numeric value gets the
    // number message.
    if (!ParseNumber(value, v)) {
        *error = std::string(name) + ": '" + std::string(value) + "' is not a number";
        return false;
    }
    // "--ad-fill" sets every format, "--ad-banner-fill" (and the like) one of them.
    std::vector<AdFormatSettings*> formats{&banner, &interstitial, &rewarded, &audio};
    std::string keyText(name);
    for (auto [prefix, format] : {std::pair{"--ad-banner-", &banner},
                                  {"--ad-interstitial-", &interstitial},
                                  {"--ad-rewarded-", &rewarded},
                                  {"--ad-audio-", &audio}}) {
        // --ad-banner-fill loses its prefix and becomes --ad-fill with formats narrowed to the
        // banner, so the branches below serve both spellings.
        if (name.starts_with(prefix)) {
            formats = {format};
            keyText = "--ad-" + std::string(name.substr(std::string_view(prefix).size()));
            break;
        }
    }
    auto eachFormat = [&](auto&& set) {
        for (auto* f : formats)
            set(*f);
    };
    // Writes to out only after the range check, so a refused value leaves the setting alone.
    auto seconds = [&](float& out, bool never) {
        if (!InRange(v, never ? -1.0 : 0.0, kMaxSeconds)) {
            *error = std::string(name) + ": expected seconds from 0 to 3600";
            return false;
        }
        out = static_cast<float>(v);
        return true;
    };
    if (keyText == "--ad-fill") {
        if (!InRange(v, 0, 1)) {
            *error = std::string(name) + ": expected a number from 0 to 1";
            return false;
        }
        eachFormat([&](AdFormatSettings& f) { f.fill = v; });
        return true;
    }
    if (keyText == "--ad-latency") {
        float s = 0;
        if (!seconds(s, false)) return false;
        eachFormat([&](AdFormatSettings& f) { f.latency = s; });
        return true;
    }
    if (keyText == "--ad-fail-first" || keyText == "--ad-ready") {
        const bool isReady = keyText == "--ad-ready";
        // The value is still a double here: as a count, 2.5 is refused and 1e3 is accepted as
        // 1000.
        if (v != std::floor(v) || v < 0 || v > (isReady ? 1 : 1000)) {
            *error =
                std::string(name) + (isReady ? ": expected 0 or 1" : ": expected a count from 0 to 1000");
            return false;
        }
        eachFormat([&](AdFormatSettings& f) {
            isReady ? void(f.ready = v != 0) : void(f.failFirst = static_cast<int>(v));
        });
        return true;
    }
    // The remaining settings are not per format: --ad-banner-close-delay has narrowed formats to
    // one and is refused here.
    if (formats.size() == 1) {
        *error = "unknown ad option " + std::string(name);
        return false;
    }
    if (name == "--ad-close-delay") return seconds(closeDelay, false);
    if (name == "--ad-video-length") return seconds(videoLength, false);
    if (name == "--ad-reward-delay") return seconds(rewardDelay, true);
    if (name == "--ad-adguard-delay") return seconds(adguardInitDelay, true);
    *error = "unknown ad option " + std::string(name);
    return false;
}

}  // namespace sdk
