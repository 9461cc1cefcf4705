#pragma once

#include "engine/core/World.h"

namespace engine::test {

// A world that reads no files: no assets folder, no project settings.
inline World::Options NoFiles() {
    World::Options o;
    o.loadSettings = false;
    return o;
}

// Headless frames covering `seconds` of unscaled time (the audio clock and unscaled timers).
inline int Frames(double seconds) {
    return static_cast<int>(seconds / World::kHeadlessInterval + 0.5);
}

}  // namespace engine::test
