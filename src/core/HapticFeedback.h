#pragma once

#include <cstdint>

#include "engine/core/Reflect.h"

namespace Zandor {

// Kinds of vibration feedback the game asks for: impacts on hits and deaths, Selection, Success and
// Error on interface actions.
enum class UIFeedbackType : std::int32_t {
    NONE = -1,
    Selection = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    Success = 4,
    Warning = 5,
    Error = 6,
    Soft = 7,
};
ENGINE_ENUM_NAMES(UIFeedbackType, {"NONE", UIFeedbackType::NONE}, {"Selection", UIFeedbackType::Selection},
                  {"ImpactLight", UIFeedbackType::ImpactLight},
                  {"ImpactMedium", UIFeedbackType::ImpactMedium},
                  {"ImpactHeavy", UIFeedbackType::ImpactHeavy}, {"Success", UIFeedbackType::Success},
                  {"Warning", UIFeedbackType::Warning}, {"Error", UIFeedbackType::Error},
                  {"Soft", UIFeedbackType::Soft})

// The single entry point for vibration feedback. On the desktop it rumbles a connected game
// controller: short and light for the light kinds, longer and stronger for the heavy ones. With no
// controller, no window or no running world it does nothing.
class HapticFeedback {
  public:
    // One rumble: motor strengths from 0 to 1 and a length in milliseconds. A zero length means
    // no rumble at all (NONE).
    struct Pulse {
        float lowFrequency = 0.f;
        float highFrequency = 0.f;
        int milliseconds = 0;
    };

    static void Generate(UIFeedbackType type);
    // The rumble a kind produces.
    static Pulse PulseFor(UIFeedbackType type);
};

}  // namespace Zandor
