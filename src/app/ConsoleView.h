#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "src/app/UIView.h"

namespace engine {
class DebugConsole;
}

namespace BoltfallGame {

// The debug console on screen (debug mode, F12 or the backquote key): the newest log entries in
// their type's colour and a command line; Return runs it.
class ConsoleView : public UIView {
  public:
    static constexpr int SHOWN_ENTRIES = 24;

    engine::Ref<engine::TextLabel> logText;
    engine::Ref<engine::InputField> commandInput;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("logText", logText);
        v("commandInput", commandInput);
    }

    void EnterCommand();
    // The log as coloured text: one "<color=#RRGGBB>message</color>" line per entry.
    static std::string Markup(const engine::DebugConsole& console, int lastEntries);

    void OnLoaded() override;
    void OnUnloaded() override;

  private:
    void Rebuild();
    engine::Ref<engine::DebugConsole> console_;
    int listener_ = 0;
};

}  // namespace BoltfallGame
