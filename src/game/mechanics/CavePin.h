#pragma once

#include "src/game/mechanics/Pin.h"

namespace BoltfallGame {

// A pin that also carries two platforms (in a cave-like chamber): its path counts as blocked too
// when another pin lies ahead of any of the platform end markers that are set.
class CavePin : public Pin {
  public:
    engine::Ref<engine::Transform> upperPlatform;
    engine::Ref<engine::Transform> uLeftEnd;
    engine::Ref<engine::Transform> uRightEnd;
    engine::Ref<engine::Transform> lowerPlatform;
    engine::Ref<engine::Transform> lLeftEnd;
    engine::Ref<engine::Transform> lRightEnd;

    template <class V>
    void Reflect(V& v) {
        Pin::Reflect(v);
        v("upperPlatform", upperPlatform);
        v("uLeftEnd", uLeftEnd);
        v("uRightEnd", uRightEnd);
        v("lowerPlatform", lowerPlatform);
        v("lLeftEnd", lLeftEnd);
        v("lRightEnd", lRightEnd);
    }

    bool HasBlockedTarget() override;
};

}  // namespace BoltfallGame
