/*
 * Keeps the progress count and shows it through a routine that fires "show", waits and fires
 * "hide". The ticker is shared: each change zeroes it, and the running routine reads it every
 * frame, so the display is prolonged rather than started again.
 */
#include "src/game/characters/TargetUpdater.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(TargetUpdater, "TargetUpdater");
ENGINE_REGISTER_METHOD(TargetUpdater, SetTarget);
ENGINE_REGISTER_METHOD(TargetUpdater, NextTarget);
ENGINE_REGISTER_METHOD(TargetUpdater, Reset);

void TargetUpdater::SetTarget(int target) {
    maxTarget = target;
    RefreshText();
    ticker = 0;
    // Drops a "hide" still pending in the animator, which could otherwise close the label just as
    // it opens.
    if (animator) animator->ResetTrigger("hide");
    StartDisplay();
}

void TargetUpdater::NextTarget() {
    ticker = 0;
    ++currentTarget;
    // Past the maximum the count goes on but the label keeps its last value.
    if (currentTarget <= maxTarget) RefreshText();
    StartDisplay();
}

void TargetUpdater::Reset() {
    currentTarget = 0;
    if (display.IsRunning()) {
        StopRoutine(display);
        Trigger("hide");
        display = {};
    } else {
        RefreshText();
    }
}

void TargetUpdater::RefreshText() {
    if (content) content->SetText(std::to_string(currentTarget) + "/" + std::to_string(maxTarget));
}

void TargetUpdater::StartDisplay() {
    // A running display needs no second routine. On an inactive object the text still changes, but
    // nothing pops up.
    if (display.IsRunning() || !gameObject().activeInHierarchy()) return;
    display = StartRoutine(Display());
}

engine::Routine TargetUpdater::Display() {
    Trigger("show");
    while (ticker < displayTime) {
        co_await engine::NextFrame();
        ticker += engine::Time::deltaTime();
    }
    display = {};
    Trigger("hide");
}

void TargetUpdater::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void TargetUpdater::OnDisable() {
    engine::Component::OnDisable();
    if (display.IsRunning()) StopRoutine(display);
    // Clearing the handle lets the next change after re-enabling start a new display.
    display = {};
}

}  // namespace BoltfallGame
