#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "src/app/UIView.h"

namespace engine {
class DebugConsole;
class GameObject;
class InputField;
class ScrollRect;
class TextLabel;
}  // namespace engine

namespace BoltfallGame {

class GameView;

// The debug view of debug mode: the console's whole log, each entry in its type's colour, kept
// scrolled to the newest entry; a command line; buttons that hide the game view's HUD and reset
// the game. The console panel starts hidden and is toggled.
class DebugView : public UIView {
  public:
    engine::Ref<engine::TextLabel> logText;
    engine::Ref<engine::InputField> commandInput;
    engine::Ref<engine::GameObject> consolePanel;
    engine::Ref<engine::ScrollRect> logScrollRect;
    engine::Ref<GameView> hud;
    bool showConsole = false;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("logText", logText);
        v("commandInput", commandInput);
        v("consolePanel", consolePanel);
        v("logScrollRect", logScrollRect);
    }

    void Init(GameView* view) { hud = engine::Ref<GameView>(view); }

    void OnLoaded() override;
    void OnUnloaded() override;

    void ToggleConsole();
    void ToggleHUD();
    void ResetGame();
    void EnterCommand();

  protected:
    void OnDestroy() override;

  private:
    void RebuildLog();
    void ScrollToBottom();
    void StopListening();

    engine::Ref<engine::DebugConsole> console_;
    engine::CallbackList::ListenerId listener_ = 0;
};

}  // namespace BoltfallGame
