#include "engine/inputsdl/SdlControllerRumble.h"

#include <algorithm>
#include <memory>

#include "engine/app/AppPlugin.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SdlControllerRumble::SdlControllerRumble() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("Game controllers unavailable (") + SDL_GetError() + "); no rumble");
        return;
    }
    started_ = true;
    // Controllers already connected at start arrive as added events too; opening them here as
    // well is harmless (Open skips one that is open) and lets a request before the first event work.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Open(i);
}

SdlControllerRumble::~SdlControllerRumble() {
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllerRumble::Open(int deviceIndex) {
    if (!started_ || !SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_.push_back(c);
}

bool SdlControllerRumble::Handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        Open(e.cdevice.which);
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        std::erase_if(controllers_, [&](SDL_GameController* c) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
            SDL_GameControllerClose(c);
            return true;
        });
        return true;
    }
    return false;
}

bool SdlControllerRumble::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    const auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 0xFFFF); };
    bool any = false;
    for (SDL_GameController* c : controllers_)
        if (SDL_GameControllerRumble(c, motor(lowFrequency), motor(highFrequency),
                                     static_cast<Uint32>(std::max(milliseconds, 0))) == 0)
            any = true;
    return any;
}

namespace {
// The device belongs to the world's Haptics; the plugin keeps a pointer to feed it SDL's events.
SdlControllerRumble*& Device() {
    static SdlControllerRumble* device = nullptr;
    return device;
}

struct Registration {
    Registration() {
        AppPlugin p;
        p.name = "vibration";
        p.setup = [](World& world, const AppConfig&, SDL_Window* window) {
            // Installed in every run, so that game code only ever looks it up; headless runs
            // get no device and stay still.
            Haptics& haptics = Haptics::Install(world);
            if (!window) return;
            auto device = std::make_unique<SdlControllerRumble>();
            Device() = device.get();
            haptics.SetDevice(std::move(device));
        };
        p.event = [](World&, const SDL_Event& e) {
            if (Device()) Device()->Handle(e);
        };
        p.shutdown = [](World& world) {
            Device() = nullptr;
            if (Haptics* haptics = Haptics::Find(world)) haptics->SetDevice(nullptr);
        };
        RegisterAppPlugin(std::move(p));
    }
};
const Registration registration;
}  // namespace

}  // namespace engine
