#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Idle motion for decorations and markers: the object sways around where it started, by
// `amplitude` units at `frequency` Hz, turns at `rotationSpeed` degrees per second and breathes
// in scale by the factor `scalePulse`. Scaled time, so pausing the game stops it.
class Oscillator : public Component {
  public:
    Vec3 amplitude{0, 0.25f, 0};
    float frequency = 0.5f;
    float phase = 0;  // degrees
    float rotationSpeed = 0;
    float scalePulse = 0;

    template <class V>
    void Reflect(V& v) {
        v("amplitude", amplitude);
        v("frequency", frequency);
        v("phase", phase);
        v("rotationSpeed", rotationSpeed);
        v("scalePulse", scalePulse);
    }

    void OnStart() override;
    void OnUpdate() override;

  private:
    Vec3 basePosition_{0};
    Vec3 baseScale_{1};
    Vec3 baseEuler_{0};
    double startTime_ = 0;
};

}  // namespace engine
