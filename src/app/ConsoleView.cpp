/*
 * Mirrors the debug console into a text label and sends typed lines back to it. Loading subscribes
 * Rebuild to the console's changes, so whatever a command logs shows up the same way as other
 * entries. Without a console the label shows a fixed notice and EnterCommand does nothing. The
 * subscription holds a bare this, so unloading must end it.
 */
#include "src/app/ConsoleView.h"

#include <algorithm>

#include "engine/console/DebugConsole.h"
#include "engine/core/FieldIO.h"
#include "src/app/GameApplication.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ConsoleView, "ConsoleView");
ENGINE_REGISTER_METHOD(ConsoleView, EnterCommand);

namespace {
// Markup in a message must not open or close a colour run of its own.
std::string Escaped(const std::string& message) {
    std::string out;
    out.reserve(message.size());
    // Going byte by byte suits UTF-8, where the byte of '<' does not occur inside a longer
    // character.
    for (char c : message)
        out += c == '<' ? std::string("\xE2\x80\xB9") : std::string(1, c);  // a single angle quote
    return out;
}
}  // namespace

std::string ConsoleView::Markup(const engine::DebugConsole& console, int lastEntries) {
    const auto& entries = console.Entries();
    // With 30 entries and lastEntries 24 the loop starts at 6; with 10 entries it starts at 0, and
    // the comparison keeps such a short log from wrapping the unsigned subtraction.
    const std::size_t from = entries.size() > static_cast<std::size_t>(std::max(lastEntries, 0))
                                 ? entries.size() - static_cast<std::size_t>(lastEntries)
                                 : 0;
    std::string text;
    for (std::size_t i = from; i < entries.size(); ++i) {
        text += "<color=#" + engine::DebugConsole::ColourOf(entries[i].type) + ">" +
                Escaped(entries[i].message) + "</color>";
        if (i + 1 < entries.size()) text += "\n";
    }
    return text;
}

void ConsoleView::OnLoaded() {
    UIView::OnLoaded();
    console_ = engine::Ref<engine::DebugConsole>(GameApplication::Instance()->GetTerminal());
    if (console_) listener_ = console_->AddChangeListener([this] { Rebuild(); });
    // Entries logged before the view opened need this first pass.
    Rebuild();
    if (commandInput) commandInput->ActivateInputField();
}

void ConsoleView::OnUnloaded() {
    if (console_) console_->RemoveChangeListener(listener_);
    UIView::OnUnloaded();
}

void ConsoleView::Rebuild() {
    if (!logText) return;
    logText->SetText(console_ ? Markup(*console_, SHOWN_ENTRIES)
                              : "<color=#FF6B6B>No console: debug mode is off</color>");
}

void ConsoleView::EnterCommand() {
    if (!commandInput || !console_) return;
    // Copied before the field is cleared, or the command would be lost.
    const std::string line = commandInput->text;
    commandInput->SetText("");
    console_->Execute(line);
    commandInput->ActivateInputField();
}

}  // namespace BoltfallGame
