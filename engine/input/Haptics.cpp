/*
 * Brings rumble requests into range and drops those that ask for nothing before they reach the
 * device.
 */
#include "engine/input/Haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

Haptics& Haptics::Install(World& world) {
    return world.GetOrAddSystem<Haptics>();
}

Haptics* Haptics::Find(World& world) {
    return world.GetSystem<Haptics>();
}

bool Haptics::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    if (!device_) return false;
    // NaN is handled apart because std::clamp would not bring it into range. Rumble(1.5, NaN,
    // 8000) reaches the device as (1, 0, 5000).
    auto clean = [](float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); };
    lowFrequency = clean(lowFrequency);
    highFrequency = clean(highFrequency);
    milliseconds = std::clamp(milliseconds, 0, 5000);
    if (milliseconds == 0 || (lowFrequency == 0.f && highFrequency == 0.f)) return false;
    return device_->Rumble(lowFrequency, highFrequency, milliseconds);
}

}  // namespace engine
