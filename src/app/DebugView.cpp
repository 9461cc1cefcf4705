/*
 * Shows the full debug log with a command line, and offers switches for the console panel, the HUD
 * and a game reset. OnLoaded fetches the console and listens to it; a change then runs RebuildLog,
 * which rewrites the whole text and scrolls down. Commands go to the console's Execute, and what
 * they log returns through that same listener. OnUnloaded and OnDestroy both end the subscription,
 * whichever comes first.
 */
#include "src/app/DebugView.h"

#include "engine/console/DebugConsole.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "src/app/GameApplication.h"
#include "src/app/GameView.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(DebugView, "DebugView");
ENGINE_REGISTER_METHOD(DebugView, ToggleConsole);
ENGINE_REGISTER_METHOD(DebugView, ToggleHUD);
ENGINE_REGISTER_METHOD(DebugView, ResetGame);
ENGINE_REGISTER_METHOD(DebugView, EnterCommand);

void DebugView::OnLoaded() {
    UIView::OnLoaded();
    // Flag and panel are reset together, since ToggleConsole flips the flag and copies it to the
    // panel.
    showConsole = false;
    if (consolePanel) consolePanel->SetActive(false);
    if (auto* app = GameApplication::Instance())
        console_ = engine::Ref<engine::DebugConsole>(app->GetTerminal());
    // A listener_ of 0 means not subscribed, so a repeated load does not add a second listener.
    if (console_ && listener_ == 0) {
        engine::Ref<DebugView> self(this);
        listener_ = console_->onChanged.AddListener([self](const engine::CallArg&) {
            if (self) self->RebuildLog();
        });
    }
    RebuildLog();
}

void DebugView::OnUnloaded() {
    StopListening();
    UIView::OnUnloaded();
}

void DebugView::OnDestroy() {
    StopListening();
}

void DebugView::StopListening() {
    if (console_ && listener_ != 0) console_->onChanged.RemoveListener(listener_);
    // Zeroed so that the second of the two teardown calls does nothing and a later load can
    // subscribe again.
    listener_ = 0;
}

void DebugView::RebuildLog() {
    if (!logText) return;
    // Every entry in its type's colour, one a line. Markup inside a message must not open or close
    // a colour run of its own, so its "<" is shown as a look-alike.
    std::string text;
    // The text is built anew from all entries on each change, so the cost grows with the log.
    if (console_)
        for (const auto& entry : console_->Entries()) {
            std::string message;
            for (const char c : entry.message)
                message += c == '<' ? std::string("\xE2\x80\xB9") : std::string(1, c);
            text += "<color=#" + engine::DebugConsole::ColourOf(entry.type) + ">" + message + "</color>\n";
        }
    logText->SetText(std::move(text));
    ScrollToBottom();
}

void DebugView::ScrollToBottom() {
    if (!logScrollRect) return;
    logScrollRect->SetNormalizedPosition(0);
    logScrollRect->velocity = {0, 1000};
}

void DebugView::ToggleConsole() {
    showConsole = !showConsole;
    if (consolePanel) consolePanel->SetActive(showConsole);
    // Opening jumps to the end of the log, wherever it was scrolled before.
    if (showConsole) ScrollToBottom();
}

void DebugView::ToggleHUD() {
    if (hud) hud->ToggleVisibility();
}

void DebugView::ResetGame() {
    if (auto* app = GameApplication::Instance()) app->ResetGame();
}

void DebugView::EnterCommand() {
    if (!commandInput || !console_) return;
    // Taken as a copy, because the field is emptied before Execute reads the line.
    const std::string line = commandInput->text;
    commandInput->SetText("");
    console_->Execute(line);
}

}  // namespace BoltfallGame
