#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/input/Haptics.h"

namespace engine {

// The vibration output of a windowed run: the rumble motors of every connected game controller.
// Controllers are opened as SDL reports them and closed when they go; with none connected a
// request rumbles nothing. Needs SDL's game-controller subsystem, which it starts itself.
class SdlControllerRumble : public RumbleDevice {
  public:
    SdlControllerRumble();
    ~SdlControllerRumble() override;
    SdlControllerRumble(const SdlControllerRumble&) = delete;
    SdlControllerRumble& operator=(const SdlControllerRumble&) = delete;

    bool Rumble(float lowFrequency, float highFrequency, int milliseconds) override;
    // Controller added and removed events; true when the event was one of those.
    bool Handle(const SDL_Event& e);
    std::size_t controllerCount() const { return controllers_.size(); }

  private:
    void Open(int deviceIndex);
    bool started_ = false;
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace engine
