#pragma once

#include <cstdint>

namespace engine {

// Frame timing. Rules: the frame interval is the real interval capped at maximumDeltaTime, times
// timeScale; fixed steps catch up on scaled time in steps of fixedDeltaTime; time scale 0 runs no
// fixed step; unscaled values ignore the scale.
struct Clock {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    float timeScale = 1.f;
    int targetFrameRate = 60;

    float scaledDelta = 0;    // this frame's scaled interval
    float unscaledDelta = 0;  // this frame's capped real interval
    double time = 0;          // scaled time at the start of this frame
    double fixedTime = 0;     // scaled time of the last fixed step
    double unscaledTime = 0;  // sum of capped real intervals
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;

    // The interval a hook should use: the fixed interval inside a fixed step, else the frame's.
    float deltaTime() const { return inFixedStep ? fixedDeltaTime : scaledDelta; }
    void SetTimeScale(float scale) {
        if (scale >= 0) timeScale = scale;
    }
};

// Convenience access to the current world's clock for game code.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
double time();
double unscaledTime();
double realtimeSinceStartup();
std::int64_t frameCount();
}  // namespace Time

}  // namespace engine
