#include "src/meta/InGameMoney.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(InGameMoney, "InGameMoney");
ENGINE_REGISTER_METHOD(InGameMoney, OnMoneyChange);
ENGINE_REGISTER_METHOD(InGameMoney, OnAnimationDone);

void InGameMoney::OnMoneyChange() {
    if (isRunning) return;
    engine::Animator* animator = _animator ? _animator.Get() : GetComponent<engine::Animator>();
    // Without an animator there is no pulse whose end could clear the flag again.
    if (!animator) return;
    isRunning = true;
    animator->SetTrigger("active");
}

void InGameMoney::OnAnimationDone() {
    isRunning = false;
}

}  // namespace BoltfallGame
