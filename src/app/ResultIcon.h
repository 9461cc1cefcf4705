#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace BoltfallGame {

// The win or lose badge played when a level ends. Its animation controller has the triggers
// "Win" and "Lose"; both animations end with an event calling FinishPlayAnimation, which tells
// every subscriber (the game view waits for it before it moves on).
class ResultIcon : public engine::Component {
  public:
    void SetActive(bool value);
    void PlayAnimation(bool isWin);
    void FinishPlayAnimation();

    engine::CallbackList OnFinishPlaying;

  protected:
    void OnCreate() override;

  private:
    engine::Ref<engine::Animator> animator;
};

}  // namespace BoltfallGame
