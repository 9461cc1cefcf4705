/*
 * Turns elapsed time into positions along a chain of points. OnCreate gathers the points and aims
 * the first segment. GetPosition then advances two counters, one for the path and one for the
 * current segment, and calls MoveToNextDestination when a segment is used up.
 */
#include "src/game/characters/MovingPath.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(MovingPath, "MovingPath");

void MovingPath::OnCreate() {
    engine::Component::OnCreate();
    Path.clear();
    Path.push_back(transform().position());
    for (std::size_t i = 0; i < transform().childCount(); ++i)
        Path.push_back(transform().GetChild(i)->position());
    pointsCount = static_cast<std::int32_t>(Path.size());
    startPos = Path[0];
    MoveToNextDestination();
    deltaTicker = 0;
}

void MovingPath::Reset() {
    delta = deltaTicker = oldDelta = segmentTicker = 0;
}

bool MovingPath::MoveToNextDestination() {
    // A lone point has no segment to aim at, so the indices stay untouched.
    if (pointsCount < 2) return true;
    startPos = Path[static_cast<std::size_t>(currentIndex)];
    bool goesOn = true;
    if (isLoop) {
        Reset();
        currentIndex = (currentIndex + 1) % pointsCount;
    } else if (isForward) {
        const std::int32_t old = currentIndex;
        if (++currentIndex >= pointsCount) {
            isForward = false;
            // Turns round at the last point: with three points, old is 2 and the next target is 1.
            // The false result tells GetPosition that an end was reached.
            currentIndex = old - 1;
            goesOn = false;
        }
    } else {
        if (--currentIndex < 0) {
            isForward = true;
            currentIndex = 1;
            goesOn = false;
        }
    }
    nextPos = Path[static_cast<std::size_t>(currentIndex)];
    // Two points in the same place would make an endless speed: such a segment is passed at once.
    const float length = glm::distance(startPos, nextPos);
    speed = length > 1e-6f ? baseSpeed / length : 1e6f;
    return goesOn;
}

engine::Vec3 MovingPath::GetPosition(float dt, const engine::Vec3& defaultPos) {
    if (pointsCount < 2) return Path.empty() ? defaultPos : Path[0];
    if (waitTicker > 0) {
        waitTicker -= dt;
        // The call that ends the pause still returns defaultPos; walking resumes on the next one.
        if (waitTicker <= 0) Reset();
        return defaultPos;
    }
    if (deltaTicker >= 1) return defaultPos;

    deltaTicker += speed * dt;
    delta = std::clamp(deltaTicker, 0.f, 1.f);
    // Scales path progress to segment progress: with three points, a rise of 0.25 in delta adds
    // 0.5 here.
    segmentTicker += (delta - oldDelta) * static_cast<float>(pointsCount - 1);
    oldDelta = delta;
    if (segmentTicker < 0) segmentTicker = 0;

    bool segmentDone = false;
    if (segmentTicker >= 1) {
        segmentTicker -= 1;
        segmentDone = true;
    } else {
        // Rounding can leave segmentTicker just under 1 at the path's end, so deltaTicker decides
        // as well.
        segmentDone = deltaTicker >= 1;
    }
    if (segmentDone) {
        if (deltaTicker >= 1) deltaTicker -= 1;
        if (!MoveToNextDestination()) {
            // An end of a back-and-forth path: stand there, pausing if asked to.
            if (isWaitAtTheEnd)
                waitTicker = waitTime;
            else
                Reset();
            return defaultPos;
        }
    }
    return glm::mix(startPos, nextPos, std::clamp(segmentTicker, 0.f, 1.f));
}

}  // namespace BoltfallGame
