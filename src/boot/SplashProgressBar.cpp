/*
 * Keeps the highest progress seen so far and writes it, clamped to 0..1, into the fill's anchor.
 */
#include "src/boot/SplashProgressBar.h"

#include "engine/core/FieldIO.h"
#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "src/boot/Boot.h"

namespace BoltfallGame {
ENGINE_REGISTER_COMPONENT(SplashProgressBar, "SplashProgressBar");

void SplashProgressBar::OnUpdate() {
    if (!fill) return;
    const Zandor::Boot* boot = Zandor::Boot::Instance();
    // After 0.5, a reported 0.3 leaves 0.5.
    shown_ = std::max(shown_, boot ? boot->LoadingProgress() : previewAmount);
    fill->anchorMax.x = std::clamp(shown_, 0.f, 1.f);
}

}  // namespace BoltfallGame
