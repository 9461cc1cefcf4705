#include "engine/uisdl/SdlTextFeed.h"

#include "engine/app/AppPlugin.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool FeedSdlTextEvent(UiSystem& ui, const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        ui.TypeText(e.text.text);
        return true;
    }
    if (e.type != SDL_KEYDOWN) return false;
    switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
            ui.PressKey(UiKey::Backspace);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            ui.PressKey(UiKey::Return);
            return true;
        case SDLK_ESCAPE:
            ui.PressKey(UiKey::Escape);
            return true;
        default:
            return false;
    }
}

namespace {
struct Registration {
    Registration() {
        AppPlugin p;
        p.name = "ui";
        p.setup = [](World& world, const AppConfig&, SDL_Window* window) {
            // Installed before any scene loads: a canvas made inside a pointer handler must not
            // add a system while the frame walks the system list.
            world.GetOrAddSystem<RenderSystem>();
            world.GetOrAddSystem<InputSystem>();
            auto& ui = world.GetOrAddSystem<UiSystem>();
            if (!window) return;
            SDL_StopTextInput();  // SDL starts with text input on; only a focused field wants it
            ui.onTextInputChanged = [](bool on) {
                if (on)
                    SDL_StartTextInput();
                else
                    SDL_StopTextInput();
            };
        };
        p.event = [](World& world, const SDL_Event& e) {
            if (auto* ui = world.GetSystem<UiSystem>(); ui && ui->focused()) FeedSdlTextEvent(*ui, e);
        };
        RegisterAppPlugin(std::move(p));
    }
};
const Registration registration;
}  // namespace

}  // namespace engine
