/*
 * Counts a coin label towards the balance in a series of text pulses. OnUpdateMoney sets
 * isRunUpdate and starts CountRoutine, which clears the flag at its end; OnDisable clears it as
 * well, because a routine cut short would not get that far. The balance comes from MetaController,
 * once before the first pulse and once more for the last.
 */
#include "src/meta/MoneyUpdate.h"

#include <cstdlib>
#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "src/core/HapticFeedback.h"
#include "src/meta/MetaController.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(MoneyUpdate, "MoneyUpdate");
ENGINE_REGISTER_METHOD(MoneyUpdate, OnUpdateMoney);
ENGINE_REGISTER_METHOD(MoneyUpdate, OnNotEnougMoney);

namespace {
constexpr int kMoves = 4;             // pulses after the first
constexpr float kPulsePause = 0.02f;  // seconds at the top and at the end of a pulse
}  // namespace

void MoneyUpdate::OnEnable() {
    // Without a MetaController the label keeps the text it has.
    if (auto* meta = MetaController::Instance()) {
        currentMoney = meta->Money();
        Show();
    }
}

void MoneyUpdate::OnDisable() {
    isRunUpdate = false;
    SetScale(1.f);
}

void MoneyUpdate::Show() {
    if (txtMoney) txtMoney->SetText(std::to_string(currentMoney));
}

void MoneyUpdate::SetScale(float scale) {
    if (txtMoney) txtMoney->transform().SetLocalScale({scale, scale, 1});
}

void MoneyUpdate::OnUpdateMoney() {
    if (isRunUpdate || !gameObject().activeInHierarchy()) return;
    isRunUpdate = true;
    StartRoutine(CountRoutine());
}

engine::Routine MoneyUpdate::CountRoutine() {
    co_await engine::NextFrame();
    auto balance = [] { return MetaController::Instance() ? MetaController::Instance()->Money() : 0; };
    int target = balance();
    int step = 0;
    // A difference under 5 would give a step of 0, so the target is taken at once. Widening to
    // long long keeps the subtraction from overflowing.
    if (std::abs(static_cast<long long>(currentMoney) - target) < 5) {
        currentMoney = target;
    } else {
        // From 100 to 200 the step is 20: the pulses show 120, 140, 160 and 180, and the fifth
        // shows the balance read again, which also makes up for the rounding.
        step = static_cast<int>((static_cast<long long>(target) - currentMoney) / 5);  // rounds towards zero
    }
    int moves = kMoves;
    currentMoney += step;
    while (true) {
        // One pulse: grow for five frames, show the value, shrink for five frames.
        for (int i = 0; i <= 4; ++i) {
            SetScale(1.f + 0.1f * static_cast<float>(i) / 5.f);
            co_await engine::NextFrame();
        }
        co_await engine::WaitSeconds(kPulsePause);
        Show();
        for (int i = 5; i >= 1; --i) {
            SetScale(1.1f - 0.1f * static_cast<float>(i) / 5.f);
            co_await engine::NextFrame();
        }
        SetScale(1.f);
        co_await engine::WaitSeconds(kPulsePause);
        // Tested after the pulse, so the value set when moves reached 0 is still shown before the
        // loop ends.
        if (moves == 0) break;
        --moves;
        if (moves == 0)
            currentMoney = balance();
        else
            currentMoney += step;
    }
    isRunUpdate = false;
}

// The haptic feedback is requested even when no animator is set.
void MoneyUpdate::OnNotEnougMoney() {
    if (_outOfMoney) _outOfMoney->SetTrigger("active");
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
}

}  // namespace BoltfallGame
