/*
 * Simulates an audio ad service, an ad guard plugin and an extra ad network, each a single object
 * made by the first Get and destroyed by Reset. The first two register tickers with
 * AdNetworkDriver: ad requests and initialisation answers wait for a due time, which Advance
 * compares with the clock before it runs the callbacks. An audio ad goes from requested to
 * available, shown and closed, and closing schedules the next request.
 */
#include "sdk/ads/AudioAdService.h"

#include <memory>
#include <random>

#include "engine/core/Log.h"
#include "sdk/ads/HouseAdNetwork.h"

namespace sdk {

namespace {
template <class T>
std::unique_ptr<T>& SlotOf() {
    static std::unique_ptr<T> slot;
    return slot;
}
template <class T>
T& GetOrMake(void (*hook)(T&)) {
    // The slot is filled before the hook runs. Reset empties it, so a later Get makes a new object
    // and runs the hook again.
    auto& slot = SlotOf<T>();
    if (!slot) {
        slot = std::make_unique<T>();
        hook(*slot);
    }
    return *slot;
}
}  // namespace

AudioAdService& AudioAdService::Get() {
    // Made with the network's settings of the moment (the settings file and the command line).
    return GetOrMake<AudioAdService>([](AudioAdService& made) {
        made.settings = HouseAdNetwork::Get().settings.audio;
        engine::Log::Info("[HouseAds] desktop stand-in of the audio ads: the maker's jingle only");
        // The ticker looks the slot up at each tick instead of holding a reference, so it finds
        // nothing to advance after Reset.
        AdNetworkDriver::AddTicker([](double now, double delta) {
            if (auto& s = SlotOf<AudioAdService>()) s->Advance(now, delta);
        });
    });
}
AudioAdService* AudioAdService::Peek() {
    return SlotOf<AudioAdService>().get();
}

void AudioAdService::Click() {
    if (playing_ && unit_.clicked) unit_.clicked();
}

void AudioAdService::Reset() {
    SlotOf<AudioAdService>().reset();
}

void AudioAdService::Initialize(const std::string& appKey, const std::string& storeId) {
    // Empty identifiers are ignored; until a call brings both, no request is filled.
    if (appKey.empty() || storeId.empty()) return;
    initialized_ = true;
}

// Returns the service's own unit for the caller to attach callbacks to; a second call clears those
// of the first.
AudioAdService::Unit& AudioAdService::CreateAudioLogoUnit() {
    unit_ = Unit{};
    hasUnit_ = true;
    available_ = false;
    failuresOwed_ = settings.failFirst;
    loadAt_ = now_ + settings.latency;
    return unit_;
}

void AudioAdService::SetAvailable(bool available) {
    if (available == available_) return;
    available_ = available;
    if (unit_.availabilityChanged) unit_.availabilityChanged(available);
}

void AudioAdService::Show() {
    if (!available_ || playing_) return;
    SetAvailable(false);
    playing_ = true;
    played_ = 0;
    ++plays_;
    if (unit_.shown) unit_.shown();
}

void AudioAdService::Advance(double now, double delta) {
    now_ = now;
    if (!hasUnit_) return;
    if (playing_ && !paused_) {
        played_ += delta;
        if (played_ >= jingleLength) {
            playing_ = false;
            if (unit_.closed) unit_.closed();
            loadAt_ = now_ + settings.latency;
        }
    }
    // A loadAt_ of -1 means no request is due, as while an ad is waiting to be shown.
    if (!playing_ && !available_ && loadAt_ >= 0 && now_ >= loadAt_) {
        // Without an initialised service there is never an ad to play.
        static std::mt19937 random(7);
        bool fill =
            initialized_ && settings.ready &&
            (settings.fill >= 1.0 || std::uniform_real_distribution<double>(0, 1)(random) < settings.fill);
        // With failFirst 2 and latency 0.5, a unit created at time 10 fails at about 10.5 and 11.5
        // and can fill at 12.5, since retries wait at least one second.
        if (failuresOwed_ > 0) {
            --failuresOwed_;
            fill = false;
        }
        loadAt_ = fill ? -1 : now_ + std::max(1.0f, settings.latency);
        if (fill) SetAvailable(true);
    }
}

AdguardPlugin& AdguardPlugin::Get() {
    return GetOrMake<AdguardPlugin>([](AdguardPlugin& made) {
        made.answerDelay = HouseAdNetwork::Get().settings.adguardInitDelay;
        AdNetworkDriver::AddTicker([](double now, double) {
            if (auto& s = SlotOf<AdguardPlugin>()) s->Advance(now);
        });
    });
}
void AdguardPlugin::Reset() {
    SlotOf<AdguardPlugin>().reset();
}

void AdguardPlugin::initialize(const std::string& uid, const std::string& token, bool wantsAnswer) {
    if (uid.empty()) throw std::invalid_argument("ad guard: no user identifier");
    (void)token;
    initialized_ = true;
    // Timed from the next frame: a plugin made just now has not seen the clock yet.
    startPending_ = wantsAnswer && answerDelay >= 0;
    // Drops an answer still due from an earlier call.
    answerAt_ = -1;
}

void AdguardPlugin::Advance(double now) {
    now_ = now;
    if (startPending_) {
        startPending_ = false;
        answerAt_ = now_ + answerDelay;
    }
    if (answerAt_ < 0 || now_ < answerAt_) return;
    // Cleared before delivering, so one initialisation is answered once and the callback may start
    // another.
    answerAt_ = -1;
    if (deliver) deliver("onInitFinished", "ok");
}

ExtraAdNetwork& ExtraAdNetwork::Get() {
    return GetOrMake<ExtraAdNetwork>([](ExtraAdNetwork&) {});
}
void ExtraAdNetwork::Reset() {
    SlotOf<ExtraAdNetwork>().reset();
}

void ExtraAdNetwork::Initialize(const Config& config, const std::string& listener) {
    config_ = config;
    initialized_ = true;
    engine::Log::Info("[HouseAds] extra ad network stand-in started for " + listener);
}

}  // namespace sdk
