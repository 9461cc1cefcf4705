/*
 * Feeds SDL's pointer and key events into the world's InputSystem. A plugin, registered during
 * static initialisation, installs the systems and builds the feed at setup, passes each event on
 * and drops the feed at shutdown. Resizes and first key presses are dealt with in the plugin's
 * event callback; other events go to Handle, which works out a pointer id and a pixel position,
 * then calls Press, Move or Release. The screen size is kept both in the feed and in the input
 * system's default view, and the two must change together.
 */
#include "engine/inputsdl/SdlPointerFeed.h"

#include <algorithm>
#include <memory>

#include "engine/anim/AnimatorSystem.h"
#include "engine/app/AppPlugin.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Mouse ids are negative and touch ids start at 0, so the two cannot collide. That leaves 0 free
// to mean "no pointer" here, which the caller checks before using the id.
int MouseId(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return -1;
        case SDL_BUTTON_RIGHT:
            return -2;
        case SDL_BUTTON_MIDDLE:
            return -3;
        default:
            return 0;  // other buttons are not pointers
    }
}
}  // namespace

// A finger already listed keeps its id, even on a second down event. A new one takes the smallest
// unused id: with 0 and 2 in use it gets 1.
int SdlPointerFeed::TouchId(SDL_FingerID finger, bool allocate) {
    for (const auto& f : fingers_)
        if (f.sdl == finger) return f.id;
    // Motion or release of a finger whose press was not seen must not create a pointer; the
    // negative value tells Handle to drop the event.
    if (!allocate) return -100;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({finger, id});
    return id;
}

bool SdlPointerFeed::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const int id = MouseId(e.button.button);
            if (id == 0) return true;
            const Vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input_.Press(id, p);
            else
                input_.Release(id, p);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            const Vec2 p(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // One motion event covers the whole mouse, so every held button's pointer moves. With
            // left and right held, -1 and -2 both get the position; with none held, nothing is
            // sent.
            const Uint32 state = e.motion.state;
            if (state & SDL_BUTTON_LMASK) input_.Move(-1, p);
            if (state & SDL_BUTTON_RMASK) input_.Move(-2, p);
            if (state & SDL_BUTTON_MMASK) input_.Move(-3, p);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            const int id = TouchId(e.tfinger.fingerId, down);
            if (id < 0) return true;
            // On a 540 by 960 screen a touch at (0.5, 0.25) lands on pixel (270, 240).
            const Vec2 p(e.tfinger.x * screen_.x, e.tfinger.y * screen_.y);
            if (down)
                input_.Press(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input_.Move(id, p);
            else {
                input_.Release(id, p);
                // Forgetting the finger frees its id for the next touch; otherwise ids would climb
                // with each tap.
                std::erase_if(fingers_, [&](const Finger& f) { return f.sdl == e.tfinger.fingerId; });
            }
            return true;
        }
        default:
            return false;
    }
}

namespace {
void FeedKey(InputSystem& input, SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            input.PressKey(Key::Escape);
            break;
        case SDLK_r:
            input.PressKey(Key::R);
            break;
        case SDLK_F11:
            input.PressKey(Key::F11);
            break;
        case SDLK_F12:
            input.PressKey(Key::F12);
            break;
        case SDLK_BACKQUOTE:
            input.PressKey(Key::Backquote);
            break;
        default:
            break;
    }
}

// One feed per program run; the plugin owns it between setup and shutdown.
std::unique_ptr<SdlPointerFeed>& Feed() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // static objects are initialised.
    static std::unique_ptr<SdlPointerFeed> feed;
    return feed;
}

struct Registration {
    Registration() {
        AppPlugin p;
        p.name = "pointer input and animation";
        p.setup = [](World& world, const AppConfig& cfg, SDL_Window*) {
            // Systems are installed before any scene loads: adding one while the frame walks the
            // system list (an animator created inside a pointer handler) must never be needed.
            world.GetOrAddSystem<AnimatorSystem>();
            auto& input = world.GetOrAddSystem<InputSystem>();
            const Vec2 size(static_cast<float>(cfg.width), static_cast<float>(cfg.height));
            input.defaultView().screenSize = size;
            // The feed keeps a reference to this input system, so it must not outlive it.
            Feed() = std::make_unique<SdlPointerFeed>(input);
            Feed()->SetScreenSize(size);
        };
        p.event = [](World& world, const SDL_Event& e) {
            if (!Feed()) return;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                const Vec2 size(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2));
                Feed()->SetScreenSize(size);
                if (auto* input = world.GetSystem<InputSystem>()) input->defaultView().screenSize = size;
                return;
            }
            // Auto-repeat is filtered out, so holding a key gives one PressKey.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (auto* input = world.GetSystem<InputSystem>()) FeedKey(*input, e.key.keysym.sym);
                return;
            }
            Feed()->Handle(e);
        };
        p.shutdown = [](World&) { Feed().reset(); };
        RegisterAppPlugin(std::move(p));
    }
};
const Registration registration;
}  // namespace

}  // namespace engine
