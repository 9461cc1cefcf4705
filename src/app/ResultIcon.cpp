#include "src/app/ResultIcon.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ResultIcon, "ResultIcon");
ENGINE_REGISTER_METHOD(ResultIcon, FinishPlayAnimation);

void ResultIcon::OnCreate() {
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void ResultIcon::SetActive(bool value) {
    gameObject().SetActive(value);
}

void ResultIcon::PlayAnimation(bool isWin) {
    if (animator) animator->SetTrigger(isWin ? "Win" : "Lose");
}

void ResultIcon::FinishPlayAnimation() {
    OnFinishPlaying.Invoke();
}

}  // namespace BoltfallGame
