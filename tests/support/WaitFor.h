#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/World.h"

namespace engine::test {

// Headless frames take almost no wall time, so a frame count says nothing about how long a
// server, a worker thread or the file system has had. Tests that wait for one of those wait by
// a generous wall-clock deadline instead, stepping the world and sleeping briefly between steps
// so the other side gets the processor on a busy machine.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps `world` one headless frame at a time until done() holds or `timeout` of wall time has
// passed. Returns whether done() held.
inline bool StepUntil(engine::World& world, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    return WaitUntil(
        done, [&] { world.Step(); }, timeout);
}

}  // namespace engine::test
