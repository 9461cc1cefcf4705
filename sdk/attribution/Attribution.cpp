/*
 * Holds a process-wide table with one attribution object per valid key, next to the single
 * listener that feeds impressions. Connecting settles the install source once; subscribing hands
 * the listener a callback that ends in ReceiveImpression. The listener has to be set before
 * subscribing, because setting it later does not replay earlier subscriptions.
 */
#include "sdk/attribution/Attribution.h"

#include <cctype>
#include <map>

#include "engine/core/Log.h"

namespace sdk {
namespace {
struct State {
    std::map<std::string, std::unique_ptr<Attribution>> instances;
    Attribution::ImpressionListener listener;
};
State& Shared() {
    static State state;
    return state;
}

bool ValidKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (unsigned char c : key)
        if (!std::isdigit(c) && !std::isupper(c)) return false;
    return true;
}
}  // namespace

Attribution* Attribution::GetInstance(const std::string& apiKey) {
    if (!ValidKey(apiKey)) {
        engine::Log::Error("[Attribution] the API key must be 32 upper-case letters and digits");
        return nullptr;
    }
    auto& slot = Shared().instances[apiKey];
    if (!slot) {
        slot.reset(new Attribution(apiKey));
        engine::Log::Info("[Attribution] desktop stand-in: installs are reported as organic");
    }
    return slot.get();
}

void Attribution::SetImpressionListener(ImpressionListener listener) {
    Shared().listener = std::move(listener);
}

void Attribution::Reset() {
    // Destroys the instances, so pointers from GetInstance and callbacks already handed to the
    // listener must not be used afterwards.
    Shared() = State{};
}

void Attribution::Connect() {
    ++connects_;
    if (installSource_.empty()) {
        installSource_ = "organic";
        engine::Log::Info("[Attribution] install attributed: organic");
    }
}

void Attribution::SubscribeToImpressions() {
    ++subscribes_;
    if (Shared().listener) Shared().listener([this](const std::string& json) { ReceiveImpression(json); });
}

void Attribution::ReceiveImpression(const std::string& json) {
    // Dropping the front entry before appending keeps the list at 100, and text beyond 4096 bytes
    // is cut.
    if (impressions_.size() >= 100) impressions_.erase(impressions_.begin());
    impressions_.push_back(json.substr(0, 4096));
}

}  // namespace sdk
