#include "src/app/UIView.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/app/UIManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(UIView, "UIView");
// Called by the animation events of the view templates' "Show" and "Hide" states.
ENGINE_REGISTER_METHOD(UIView, OnStartPlayingAnimShow);
ENGINE_REGISTER_METHOD(UIView, OnEndPlayingAnimShow);
ENGINE_REGISTER_METHOD(UIView, OnStartPlayingAnimHide);
ENGINE_REGISTER_METHOD(UIView, OnEndPlayingAnimHide);
ENGINE_REGISTER_METHOD(UIView, OnClose);

void UIView::OnCreate() {
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void UIView::PlayShowAnimation() {
    if (!animator) return;  // without an animator the show is over at once
    animator->SetTrigger("Show");
    isInMenuTransision = true;
}

void UIView::PlayHideAnimation() {
    if (!animator) return;
    animator->SetTrigger("Hide");
    isInMenuTransision = true;
}

void UIView::OnClose() {
    if (UIManager* manager = UIManager::Instance()) manager->PopView(layer, nullptr);
}

bool UIView::IsActive() const {
    return gameObject().activeSelf();
}

void UIView::SetActive(bool value) {
    gameObject().SetActive(value);
}

void UIView::Destroy() {
    world().Destroy(&gameObject());
}

}  // namespace BoltfallGame
