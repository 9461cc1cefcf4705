#include "src/app/ConsoleView.h"

#include <algorithm>

#include "engine/console/DebugConsole.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/app/GameApplication.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ConsoleView, "ConsoleView");
ENGINE_REGISTER_METHOD(ConsoleView, EnterCommand);

void ConsoleView::OnLoaded() {
    UIView::OnLoaded();
    if (logArea) {
        // Lines stacked from the bottom of the log area, the newest lowest.
        for (int i = 0; i < SHOWN_ENTRIES; ++i) {
            engine::GameObject* line = world().CreateObject("Line", &logArea->gameObject().transform());
            auto* r = line->AddComponent<engine::RectTransform>();
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 0};
            r->pivot = {0.5f, 0};
            r->anchoredPosition = {0, LINE_HEIGHT * static_cast<float>(SHOWN_ENTRIES - 1 - i)};
            r->sizeDelta = {0, LINE_HEIGHT};
            auto* label = line->AddComponent<engine::TextLabel>();
            label->fontSize = 30;
            label->wrap = false;
            label->richText = false;  // log lines are shown as they were written
            label->verticalAlignment = engine::VerticalAlign::Middle;
            label->raycastTarget = false;
            lines_.emplace_back(label);
        }
    }
    console_ = engine::Ref<engine::DebugConsole>(GameApplication::Instance()->GetTerminal());
    if (console_) listener_ = console_->onChanged.AddListener([this](const engine::CallArg&) { Rebuild(); });
    Rebuild();
    if (commandInput) commandInput->ActivateInputField();
}

void ConsoleView::OnUnloaded() {
    if (console_) console_->onChanged.RemoveListener(listener_);
    UIView::OnUnloaded();
}

void ConsoleView::Rebuild() {
    if (lines_.empty()) return;
    for (auto& line : lines_)
        if (line) line->SetText("");
    if (!console_) {
        if (lines_.back()) {
            lines_.back()->SetText("No console: debug mode is off");
            lines_.back()->color = engine::DebugConsole::TintOf(engine::DebugConsole::EntryType::Error);
        }
        return;
    }
    const auto& entries = console_->Entries();
    const std::size_t shown = std::min(entries.size(), lines_.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& entry = entries[entries.size() - shown + i];
        engine::TextLabel* line = lines_[lines_.size() - shown + i].Get();
        if (!line) continue;
        line->SetText(entry.message);
        line->color = engine::DebugConsole::TintOf(entry.type);
    }
}

void ConsoleView::EnterCommand() {
    if (!commandInput || !console_) return;
    const std::string line = commandInput->text;
    commandInput->SetText("");
    console_->Execute(line);
    commandInput->ActivateInputField();
}

}  // namespace BoltfallGame
