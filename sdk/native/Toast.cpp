/*
 * Shows toasts on one shared view per world. A toast holds text and duration and passes them to
 * the view, which is found or built from its template at that moment. The view counts the time
 * down on each update and derives its opacity from what remains.
 */
#include "sdk/native/Toast.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "sdk/native/DesktopActivity.h"

namespace sdk {

ENGINE_REGISTER_COMPONENT(ToastView, "ToastView");

ToastView* ToastView::FindOrCreate(engine::World& world) {
    if (ToastView* view = world.FindObjectOfType<ToastView>(true)) return view;
    engine::GameObject* made = world.Instantiate(kTemplate);
    ToastView* view = made ? made->GetComponent<ToastView>() : nullptr;
    if (!view) {
        engine::Log::Error(std::string("Toasts cannot be shown: '") + kTemplate + "' has no ToastView");
        // Without this, a template lacking the component would leave another useless object behind
        // at each attempt.
        if (made) world.Destroy(made);
        return nullptr;
    }
    world.MakePersistent(made);
    return view;
}

void ToastView::Show(const std::string& text, float seconds) {
    text_ = text;
    duration_ = std::max(seconds, 0.f);
    remaining_ = duration_;
    if (label) label->SetText(text_);
    Apply();
}

void ToastView::OnStart() {
    if (!startText.empty()) Show(startText, startSeconds);
}

void ToastView::OnUpdate() {
    if (remaining_ <= 0) return;
    // Unscaled: a paused game (time scale 0) still lets its notices go.
    remaining_ = std::max(0.f, remaining_ - world().clock().unscaledDelta);
    // Also runs on the update that reaches 0, which sets the opacity to 0; later updates return
    // early.
    Apply();
}

void ToastView::Apply() {
    if (!group) return;
    const float shown = duration_ - remaining_;
    const float in = std::clamp(shown / kFadeSeconds, 0.f, 1.f);
    const float out = std::clamp(remaining_ / kFadeSeconds, 0.f, 1.f);
    // The smaller ramp wins. For a 2 s toast after 0.1 s, in is 0.5 and out is 1, so alpha is 0.5.
    // A 0.2 s toast peaks at 0.5 halfway and never becomes opaque.
    group->alpha = remaining_ > 0 ? std::min(in, out) : 0.f;
    group->blocksRaycasts = false;
    group->interactable = false;
}

std::shared_ptr<Toast> Toast::MakeText(DesktopActivity& context, std::string text, float duration) {
    return std::shared_ptr<Toast>(new Toast(context, std::move(text), duration));
}

void Toast::Show() {
    if (ToastView* view = context_->toastView()) view->Show(text_, duration_);
}

}  // namespace sdk
