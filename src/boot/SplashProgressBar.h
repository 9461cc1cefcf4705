#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace BoltfallGame {

// The splash's progress bar: `fill` (a child of the track, anchored to its left edge) is widened to
// the boot's progress every frame by its right anchor; it never shrinks. Without a boot (a preview
// of the template) it shows `previewAmount`.
class SplashProgressBar : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> fill;
    float previewAmount = 0.6f;

    template <class V>
    void Reflect(V& v) {
        v("fill", fill);
        v("previewAmount", previewAmount);
    }

  protected:
    void OnUpdate() override;

  private:
    float shown_ = 0;
};

}  // namespace BoltfallGame
