/*
 * Forwards each Time function to one clock, looked up anew on every call: the current world's, or
 * a static fallback when no world is current, whose values stay at their defaults apart from a
 * time scale set here.
 */
#include "engine/core/Clock.h"

#include "engine/core/World.h"

namespace engine::Time {
namespace {
Clock& C() {
    static Clock fallback;
    World* w = World::Current();
    return w ? w->clock() : fallback;
}
}  // namespace

float deltaTime() {
    return C().deltaTime();
}
float unscaledDeltaTime() {
    return C().unscaledDelta;
}
float fixedDeltaTime() {
    return C().fixedDeltaTime;
}
float timeScale() {
    return C().timeScale;
}
void SetTimeScale(float scale) {
    C().SetTimeScale(scale);
}
double time() {
    return C().time;
}
double unscaledTime() {
    return C().unscaledTime;
}
double realtimeSinceStartup() {
    return C().realtimeSinceStartup;
}
std::int64_t frameCount() {
    return C().frameCount;
}

}  // namespace engine::Time
