/*
 * Turns a feedback kind into a controller rumble: PulseFor looks up two motor strengths and a
 * length, and Generate hands them to the Haptics found in the current world. Generate gives up
 * quietly when the pulse has no length, or when the world or its Haptics is missing.
 */
#include "src/core/HapticFeedback.h"

#include "engine/core/World.h"
#include "engine/input/Haptics.h"

namespace Zandor {

// Light kinds are short taps on the small motor; heavy kinds are longer and use the big one.
HapticFeedback::Pulse HapticFeedback::PulseFor(UIFeedbackType type) {
    switch (type) {
        case UIFeedbackType::Selection:
            return {0.f, 0.25f, 25};
        case UIFeedbackType::ImpactLight:
            return {0.15f, 0.35f, 40};
        case UIFeedbackType::Soft:
            return {0.25f, 0.15f, 50};
        case UIFeedbackType::ImpactMedium:
            return {0.45f, 0.55f, 80};
        case UIFeedbackType::Success:
            return {0.35f, 0.6f, 120};
        case UIFeedbackType::Warning:
            return {0.55f, 0.45f, 160};
        case UIFeedbackType::ImpactHeavy:
            return {0.85f, 0.9f, 180};
        case UIFeedbackType::Error:
            return {0.9f, 0.7f, 240};
        case UIFeedbackType::NONE:
            break;
    }
    // Reached by NONE and by values outside the enum; the default length of 0 makes Generate
    // return before it looks for a world.
    return {};
}

void HapticFeedback::Generate(UIFeedbackType type) {
    const Pulse pulse = PulseFor(type);
    if (pulse.milliseconds <= 0) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    if (engine::Haptics* haptics = engine::Haptics::Find(*world))
        haptics->Rumble(pulse.lowFrequency, pulse.highFrequency, pulse.milliseconds);
}

}  // namespace Zandor
