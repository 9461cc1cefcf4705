#pragma once

#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace BoltfallGame {

// The win or lose badge played when a level ends. Its animation controller has the triggers
// "Win" and "Lose"; both animations end with an event calling FinishPlayAnimation, which tells
// every subscriber (the game view waits for it before it moves on).
class ResultIcon : public engine::Component {
  public:
    using Listener = std::function<void()>;

    void SetActive(bool value);
    void PlayAnimation(bool isWin);
    void FinishPlayAnimation();

    // Returns an id for RemoveFinishListener.
    int AddFinishListener(Listener listener);
    void RemoveFinishListener(int id);

  protected:
    void OnCreate() override;

  private:
    engine::Ref<engine::Animator> animator;
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> OnFinishPlaying;
    int nextId_ = 1;
};

}  // namespace BoltfallGame
