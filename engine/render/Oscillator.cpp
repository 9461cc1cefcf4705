/*
 * Records the local pose and clock time at start, then sets the pose each frame from those bases
 * and the elapsed time, so rounding errors don't build up.
 */
#include "engine/render/Oscillator.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Oscillator, "Oscillator");

void Oscillator::OnStart() {
    basePosition_ = transform().localPosition();
    baseScale_ = transform().localScale();
    baseEuler_ = transform().localEulerAngles();
    startTime_ = world().clock().time;
}

void Oscillator::OnUpdate() {
    const double t = world().clock().time - startTime_;
    // With frequency 0.5 and phase 0, t = 0.5 gives sin(pi / 2) = 1, the full amplitude.
    const float w = static_cast<float>(std::sin(2.0 * M_PI * frequency * t + glm::radians(phase)));
    transform().SetLocalPosition(basePosition_ + amplitude * w);
    if (rotationSpeed != 0)
        transform().SetLocalEulerAngles(baseEuler_ + Vec3(0, 0, static_cast<float>(rotationSpeed * t)));
    if (scalePulse != 0) transform().SetLocalScale(baseScale_ * (1.f + scalePulse * w));
}

}  // namespace engine
