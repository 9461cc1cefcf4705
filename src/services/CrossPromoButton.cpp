/*
 * Fills a promotion slot with one campaign's sprite sheet and plays it by moving a one-cell window
 * over the texture. Refresh hands the button to CrossPromo, which picks what to show, while
 * SetContent and Hide switch the slot between filled and empty. SetContent works out the grid and
 * cell scale that OnUpdate and ShowFrame rely on, and hasContent keeps animation and taps off
 * until it has run.
 */
#include "src/services/CrossPromoButton.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "src/services/CrossPromo.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(CrossPromoButton, "CrossPromoButton");
ENGINE_REGISTER_METHOD(CrossPromoButton, OnButtonPressed);
ENGINE_REGISTER_METHOD(CrossPromoButton, Refresh);

void CrossPromoButton::OnCreate() {
    if (engine::RawImage* raw = image.Get()) {
        // An image without a material gets a new one, because ShowFrame has nowhere to write its
        // offset otherwise.
        raw->material = raw->material ? raw->material->Instantiate() : std::make_shared<engine::Material>();
    }
}

void CrossPromoButton::OnStart() {
    if (refreshOnStart) StartRoutine(RefreshWhenReady());
}

engine::Routine CrossPromoButton::RefreshWhenReady() {
    const double until = world().clock().realtimeSinceStartup + 5.0;
    co_await engine::WaitUntil([this, until] {
        const CrossPromo* promo = CrossPromo::Instance();
        return (promo && (promo->HasCrossPromo() || promo->HasDefaultCrossPromo())) ||
               world().clock().realtimeSinceStartup > until;
    });
    // Runs after the timeout too, so a button with no CrossPromo by then hides and shows its
    // replacement.
    Refresh();
}

void CrossPromoButton::Refresh() {
    if (CrossPromo* promo = CrossPromo::Instance())
        promo->UpdateButton(*this, false);
    else
        Hide();
}

void CrossPromoButton::SetContent(int contentIndex) {
    // Hide deactivates the object, so it is reactivated before FireAnimator, which skips an
    // inactive animator.
    gameObject().SetActive(true);
    if (replacementObject) replacementObject->SetActive(false);
    if (nativeAdPanel) nativeAdPanel->SetActive(false);
    if (normalPanel) normalPanel->SetActive(true);
    index = contentIndex;
    CrossPromo* promo = CrossPromo::Instance();
    if (image && promo) image->texture = promo->GetTexture(index);
    if (GameName && promo) GameName->text = promo->GetGameName(index);
    const engine::Vec2 grid = promo ? promo->GetGridSize(index) : engine::Vec2{0, 0};
    crossPromoRow = static_cast<int>(std::lround(grid.y));
    crossPromoCol = static_cast<int>(std::lround(grid.x));
    // Four columns and two rows give a scale of 0.25 by 0.5, the share of the sheet one cell
    // covers.
    crossPromoScale =
        crossPromoRow > 0 && crossPromoCol > 0
            ? engine::Vec2{1.0f / static_cast<float>(crossPromoCol), 1.0f / static_cast<float>(crossPromoRow)}
            : engine::Vec2{1, 1};
    crossPromoTime = 0;
    crossPromoFrame = 0;
    hasContent = true;
    // OnUpdate redraws only when the frame changes, so the first cell is set here; otherwise the
    // previous campaign's offset would remain.
    ShowFrame(0);
    FireAnimator("show");
}

void CrossPromoButton::Hide() {
    FireAnimator("hide");
    gameObject().SetActive(false);
    if (replacementObject) replacementObject->SetActive(true);
    hasContent = false;
    // Drops this button's share of the texture, so a hidden button does not keep the picture in
    // memory.
    if (image) image->texture = nullptr;
}

void CrossPromoButton::OnButtonPressed() {
    if (!hasContent || index == NATIVE_AD_INDEX) return;
    if (CrossPromo* promo = CrossPromo::Instance()) promo->OnCrossPromoTap(index);
}

void CrossPromoButton::OnUpdate() {
    if (!hasContent || index == NATIVE_AD_INDEX) return;
    const int before = crossPromoFrame;
    crossPromoTime += world().clock().deltaTime();
    // A slow update skips frames instead of slowing playback: 0.12 s from zero advances two frames
    // and carries about 0.02 s over.
    while (crossPromoTime > CROSS_PROMO_FRAME_TIME) {
        crossPromoTime -= CROSS_PROMO_FRAME_TIME;
        ++crossPromoFrame;
    }
    // Without a grid the picture is one frame, shown whole.
    const int frames = crossPromoRow * crossPromoCol;
    crossPromoFrame = frames > 0 ? crossPromoFrame % frames : 0;
    if (crossPromoFrame != before) ShowFrame(crossPromoFrame);
}

void CrossPromoButton::ShowFrame(int frame) {
    if (!image || !image->material) return;
    // Rows are counted from the bottom of the texture, frames from its top-left cell.
    const int columns = std::max(crossPromoCol, 1);
    // The minimum of one keeps the division and remainder below valid when there is no grid.
    const int rows = std::max(crossPromoRow, 1);
    const float sx = crossPromoScale.x;
    const float sy = crossPromoScale.y;
    // Scale comes first, then offset. With four columns and two rows, frame 5 is column 1 of the
    // lower row, giving offset 0.25, 0; frame 0 gives 0, 0.5.
    image->material->SetVector("_Texture_ST",
                               engine::Vec4{sx, sy, sx * static_cast<float>(frame % columns),
                                            sy * static_cast<float>(rows - 1 - frame / columns)});
}

void CrossPromoButton::FireAnimator(const char* trigger) {
    if (animator && animator->isActiveAndEnabled() && animator->controller) animator->SetTrigger(trigger);
}

}  // namespace Zandor
