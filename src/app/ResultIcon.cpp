/*
 * Sets off the win or lose trigger on the animator found at creation, and passes the end of the
 * animation on to subscribers in the order they were added.
 */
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
    // A copy: a listener may unsubscribe (or subscribe) while it is told.
    const std::vector<Entry> listeners = OnFinishPlaying;
    // Since the copy is walked, a listener removed by an earlier one in this round is still called
    // once more.
    for (const Entry& e : listeners)
        if (e.call) e.call();
}

int ResultIcon::AddFinishListener(Listener listener) {
    OnFinishPlaying.push_back(Entry{nextId_, std::move(listener)});
    return nextId_++;
}

void ResultIcon::RemoveFinishListener(int id) {
    std::erase_if(OnFinishPlaying, [id](const Entry& e) { return e.id == id; });
}

}  // namespace BoltfallGame
