#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class InputSystem;

// Translates SDL's pointer events into InputSystem samples: mouse buttons left, right and
// middle become pointers -1, -2 and -3; each finger becomes the lowest free touch id (0, 1, ...)
// for as long as it is down. Touch positions are scaled from SDL's 0..1 to the screen's pixels.
// Mouse events that SDL synthesises from touches are skipped, so a finger is never two pointers.
class SdlPointerFeed {
  public:
    explicit SdlPointerFeed(InputSystem& input) : input_(input) {}
    void SetScreenSize(const Vec2& size) { screen_ = size; }
    // True when the event was a pointer event.
    bool Handle(const SDL_Event& e);

  private:
    int TouchId(SDL_FingerID finger, bool allocate);
    InputSystem& input_;
    Vec2 screen_{540, 960};
    struct Finger {
        SDL_FingerID sdl;
        int id;
    };
    std::vector<Finger> fingers_;
};

}  // namespace engine
