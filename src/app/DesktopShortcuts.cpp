/*
 * Polls the keyboard each frame and turns presses into calls on the screen and on the UIManager's
 * view stacks. Full screen needs no view manager, while the other keys wait for one that is ready.
 * A press of Escape ends the frame's handling, so no key after it is looked at.
 */
#include "src/app/DesktopShortcuts.h"

#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/app/GameApplication.h"
#include "src/app/GameView.h"
#include "src/app/UIManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(DesktopShortcuts, "DesktopShortcuts");

using engine::Key;

void DesktopShortcuts::OnUpdate() {
    auto* input = world().GetSystem<engine::InputSystem>();
    if (!input) return;
    if (auto* uiSystem = world().GetSystem<engine::UiSystem>(); uiSystem && uiSystem->focused()) return;
    if (input->WasKeyPressedThisFrame(Key::F11)) engine::Screen::SetFullScreen(!engine::Screen::fullScreen());
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->IsReady()) return;
    if (input->WasKeyPressedThisFrame(Key::Escape)) {
        OnEscape();
        return;
    }
    // The game view must be on top with nothing on the overlay, so R has no effect while another
    // view covers the level.
    if (input->WasKeyPressedThisFrame(Key::R) && ui->IsLayerEmpty(UILayer::OVERLAY)) {
        const auto& stack = ui->Stack(UILayer::FOREGROUND);
        if (!stack.empty())
            if (auto* game = dynamic_cast<GameView*>(stack.back().Get())) game->RefreshLevel();
    }
    if ((input->WasKeyPressedThisFrame(Key::F12) || input->WasKeyPressedThisFrame(Key::Backquote)) &&
        GameApplication::Instance()->IsDebugMode())
        ui->PushView(CONSOLE_VIEW, UILayer::OVERLAY);
}

void DesktopShortcuts::OnEscape() {
    UIManager* ui = UIManager::Instance();
    for (UILayer layer : {UILayer::OVERLAY, UILayer::FOREGROUND}) {
        const auto& stack = ui->Stack(layer);
        if (stack.empty() || !stack.back()) continue;
        UIView* top = stack.back().Get();
        // The game view at the bottom of the foreground is the game itself, not a pop-up.
        if (layer == UILayer::FOREGROUND && stack.size() == 1 && dynamic_cast<GameView*>(top)) break;
        // A top view that refuses Escape still ends the search, so nothing beneath it closes and
        // no quit view opens.
        if (top->ClosesOnEscape()) top->OnClose();
        return;
    }
    // Reached when neither layer has a view to close.
    ui->PushView(QUIT_VIEW, UILayer::OVERLAY);
}

}  // namespace BoltfallGame
