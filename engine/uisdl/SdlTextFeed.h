#pragma once

#include <SDL2/SDL.h>

namespace engine {

class UiSystem;

// Turns SDL keyboard events into UI text entry: SDL_TEXTINPUT text goes to the focused input
// field, Backspace, Return (and keypad Enter) and Escape become UiKey presses. Returns true when
// the event was for the UI.
bool FeedSdlTextEvent(UiSystem& ui, const SDL_Event& e);

}  // namespace engine
