/*
 * Stretches the fill's right anchor to the progress given by a shared source, or to the preview
 * amount when no source is set.
 */
#include "src/app/SplashProgressBar.h"

#include <algorithm>
#include "engine/core/FieldIO.h"

#include "engine/ui/RectTransform.h"

namespace BoltfallGame {
ENGINE_REGISTER_COMPONENT(SplashProgressBar, "SplashProgressBar");

namespace {
std::function<float()>& Source() {
    static std::function<float()> source;
    return source;
}
}  // namespace

void SplashProgressBar::SetProgressSource(std::function<float()> source) {
    Source() = std::move(source);
}

void SplashProgressBar::OnUpdate() {
    if (!fill) return;
    // Keeps the bar from moving back: after 0.6, a reading of 0.4 still shows 0.6.
    shown_ = std::max(shown_, Source() ? Source()() : previewAmount);
    fill->anchorMax.x = std::clamp(shown_, 0.f, 1.f);
}

}  // namespace BoltfallGame
