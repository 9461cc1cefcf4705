/*
 * Keeps the initialised flag, activation count and app events in one in-memory State that the
 * static calls share without a lock, so they must not run on several threads at once.
 */
#include "sdk/social/SocialLogin.h"

#include "engine/core/Log.h"

namespace sdk {
namespace {
struct State {
    bool initialized = false;
    bool debug = false;
    int activations = 0;
    std::vector<SocialLogin::AppEvent> events;
};
State& Shared() {
    static State state;
    return state;
}
}  // namespace

bool SocialLogin::IsInitialized() {
    return Shared().initialized;
}

void SocialLogin::Init(const std::function<void()>& done) {
    if (!Shared().initialized)
        engine::Log::Info("[Social login] desktop stand-in: app events are kept locally");
    Shared().initialized = true;
    // Runs before Init returns, and on repeated calls too.
    if (done) done();
}

void SocialLogin::ActivateApp() {
    ++Shared().activations;
}

void SocialLogin::LogAppEvent(const std::string& name, std::optional<float> valueToSum) {
    State& s = Shared();
    // Makes room before adding: with 1000 kept, the oldest goes and the count stays at 1000.
    if (s.events.size() >= 1000) s.events.erase(s.events.begin());
    s.events.push_back(AppEvent{name, valueToSum});
    if (s.debug)
        engine::Log::Info("[Social login] app event " + name +
                          (valueToSum ? " value " + std::to_string(*valueToSum) : std::string()));
}

// Refers to the live list, so later logging or Reset changes what the caller sees.
const std::vector<SocialLogin::AppEvent>& SocialLogin::AppEvents() {
    return Shared().events;
}

int SocialLogin::ActivationCount() {
    return Shared().activations;
}

void SocialLogin::SetDebugLogging(bool on) {
    Shared().debug = on;
}

void SocialLogin::Reset() {
    Shared() = State{};
}

}  // namespace sdk
