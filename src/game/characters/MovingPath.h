#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace BoltfallGame {

// A path made of its own node and its children (in child order, positions taken on creation) that
// hands out successive positions: looping from the last point to the first, or going back and
// forth, optionally pausing `waitTime` seconds at each end. `baseSpeed` is in path units per
// second along each segment (the segment's share of the walk is scaled by its length).
//
// States: walking a segment <-> (back and forth with isWaitAtTheEnd) pausing at an end.
// Invariants: with two or more points, 0 <= currentIndex < pointsCount and nextPos ==
// Path[currentIndex]; `speed` is baseSpeed over the current segment's length.
class MovingPath : public engine::Component {
  public:
    float baseSpeed = 1;
    bool isLoop = false;
    bool isWaitAtTheEnd = false;
    float waitTime = 0.5f;

    template <class V>
    void Reflect(V& v) {
        v("baseSpeed", baseSpeed);
        v("isLoop", isLoop);
        v("isWaitAtTheEnd", isWaitAtTheEnd);
        v("waitTime", waitTime);
    }

    // The next position after dt seconds, or `defaultPos` while standing (pausing, or at an end).
    engine::Vec3 GetPosition(float dt, const engine::Vec3& defaultPos);

    const std::vector<engine::Vec3>& GetPath() const { return Path; }
    int GetCurrentIndex() const { return currentIndex; }
    bool IsForward() const { return isForward; }
    bool IsWaiting() const { return waitTicker > 0; }

  protected:
    void OnCreate() override;

  private:
    bool MoveToNextDestination();
    void Reset();

    std::int32_t currentIndex = 0;
    std::int32_t pointsCount = 0;
    float delta = 0, deltaTicker = 0, oldDelta = 0;
    float segmentTicker = 0;
    float waitTicker = 0;
    engine::Vec3 startPos{0, 0, 0}, nextPos{0, 0, 0};
    std::vector<engine::Vec3> Path;
    bool isForward = true;
    float speed = 1;
};

}  // namespace BoltfallGame
