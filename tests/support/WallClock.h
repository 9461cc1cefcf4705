#pragma once

#include <chrono>

#include "src/core/Utils.h"

namespace engine::test {

// Pins the game's wall clock for a test and lets it move days or seconds at a time, forwards or
// backwards; the system clock comes back when it goes out of scope.
class ScopedWallClock {
  public:
    explicit ScopedWallClock(Zandor::DateTime start) : now_(start) { Zandor::Utils::SetWallClock(now_); }
    ~ScopedWallClock() { Zandor::Utils::SetWallClock(std::nullopt); }
    ScopedWallClock(const ScopedWallClock&) = delete;
    ScopedWallClock& operator=(const ScopedWallClock&) = delete;

    void Advance(std::chrono::milliseconds by) { Set(now_ + by); }
    void AdvanceDays(int days) { Advance(std::chrono::hours(24 * days)); }
    void Set(Zandor::DateTime to) {
        now_ = to;
        Zandor::Utils::SetWallClock(now_);
    }
    Zandor::DateTime now() const { return now_; }

  private:
    Zandor::DateTime now_;
};

}  // namespace engine::test
