#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "src/app/UIView.h"

namespace engine {
class DebugConsole;
}

namespace BoltfallGame {

// The debug console on screen (debug mode, F12 or the backquote key): the newest log entries, one
// label a line in the colour of the entry's type, and a command line; Return runs it.
class ConsoleView : public UIView {
  public:
    static constexpr int SHOWN_ENTRIES = 24;
    static constexpr float LINE_HEIGHT = 44;  // layout units

    engine::Ref<engine::RectTransform> logArea;
    engine::Ref<engine::InputField> commandInput;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("logArea", logArea);
        v("commandInput", commandInput);
    }

    void EnterCommand();
    // The label of each shown line, the newest last.
    const std::vector<engine::Ref<engine::TextLabel>>& Lines() const { return lines_; }

    void OnLoaded() override;
    void OnUnloaded() override;

  private:
    void Rebuild();
    engine::Ref<engine::DebugConsole> console_;
    std::vector<engine::Ref<engine::TextLabel>> lines_;
    engine::CallbackList::ListenerId listener_ = 0;
};

}  // namespace BoltfallGame
