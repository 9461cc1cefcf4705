/*
 * Passes each call on to the widget it concerns and skips it when that widget is unset. ShowResult
 * starts the badge animation, and a listener added in OnLoaded hides the badge when it finishes.
 */
#include "src/app/GeneralHUD.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "src/app/ResultIcon.h"
#include "src/game/characters/TargetUpdater.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(GeneralHUD, "GeneralHUD");

void GeneralHUD::OnLoaded() {
    UIView::OnLoaded();
    // A non-zero id means the listener is already in place, so loading the view again does not add
    // a second one.
    if (!resultIcon || finishListener_ != 0) return;
    engine::Ref<ResultIcon> icon = resultIcon;
    finishListener_ = resultIcon->OnFinishPlaying.AddListener([icon](const engine::CallArg&) {
        if (icon) icon->SetActive(false);
    });
}

void GeneralHUD::OnDestroy() {
    if (resultIcon && finishListener_ != 0) resultIcon->OnFinishPlaying.RemoveListener(finishListener_);
    // Zeroed so that a later OnLoaded can subscribe again.
    finishListener_ = 0;
}

void GeneralHUD::SetVisibility(bool visible) {
    if (Content && Content->activeSelf() != visible) Content->SetActive(visible);
}

void GeneralHUD::ShowResult(bool isWin) {
    if (!resultIcon) return;
    resultIcon->SetActive(true);
    resultIcon->PlayAnimation(isWin);
}

void GeneralHUD::NextTarget() {
    if (target) target->NextTarget();
}

void GeneralHUD::SetTarget(int value) {
    if (target) target->SetTarget(value);
}

void GeneralHUD::Reset() {
    if (target) target->Reset();
}

void GeneralHUD::SetText(const std::string& text) {
    if (!hintText) return;
    // HideText deactivates the whole object, so it must be switched back on for new text to be
    // seen.
    if (!hintText->gameObject().activeSelf()) hintText->gameObject().SetActive(true);
    hintText->SetText(text);
}

void GeneralHUD::HideText() {
    if (hintText) hintText->gameObject().SetActive(false);
}

}  // namespace BoltfallGame
