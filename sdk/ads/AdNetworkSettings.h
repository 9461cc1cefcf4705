#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// How one ad format of the stand-in network behaves. Each request is answered after `latency`
// seconds: a failure while `failFirst` failures are still owed or when it is not `ready`,
// otherwise a fill with probability `fill`.
struct AdFormatSettings {
    bool ready = true;
    double fill = 1.0;
    float latency = 0.5f;
    int failFirst = 0;
};

// The stand-in network's behaviour, so every success, late answer and failure path of the
// advertising code can be driven. Read from JSON ({"banner": {"fill": 0.5, ...}, "closeDelay": 3,
// ...}) or from command-line style options ("--ad-fill 0.5").
struct AdNetworkSettings {
    AdFormatSettings banner, interstitial, rewarded, audio;
    // Seconds before an interstitial's close button appears (and before the player can leave it).
    float closeDelay = 3.f;
    // Length of the rewarded "video" (its count-down); the reward comes only when it ends.
    float videoLength = 5.f;
    // Seconds between the end of the video and the reward notification; negative: never.
    float rewardDelay = 0.f;
    // Headless runs: close each ad by itself as soon as it may be closed.
    bool autoClose = true;
    // Impressions of interstitials are reported from a network thread, as the real service does.
    bool backgroundImpressions = true;
    // Seconds before the ad-guard plugin answers its initialisation; negative: never.
    float adguardInitDelay = 1.f;
    // Revenue reported per impression. Made up: the house network earns nothing.
    double madeUpRevenue = 0.0015;

    // Caps keep a hand-edited file from hanging the game: no wait beyond an hour, fills in [0, 1].
    static constexpr float kMaxSeconds = 3600.f;
    // Every option ApplyOption knows, for the command lines that offer them.
    static const std::vector<std::string>& OptionNames();

    // False and *error (naming the key) on malformed JSON or a value out of range; nothing is
    // changed then.
    bool ApplyJson(std::string_view text, std::string* error);
    // One option and its value: --ad-fill, --ad-latency, --ad-fail-first, --ad-ready (0/1),
    // --ad-close-delay, --ad-video-length, --ad-reward-delay, --ad-adguard-delay, --ad-settings FILE.
    // The format options apply to every format; with the format in the name (--ad-banner-fill,
    // --ad-interstitial-ready, --ad-rewarded-fail-first, --ad-audio-latency) to that one only.
    // False and *error on an unknown option or value; nothing is changed then.
    bool ApplyOption(std::string_view name, std::string_view value, std::string* error);
};

}  // namespace sdk
