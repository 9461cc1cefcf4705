/*
 * Implements the suspending side of routines. Each wait writes its kind, the current frame and
 * step, and any wake time into the shared RoutineState, which a scheduler can then test. Awaiting
 * a nested routine links the two states and starts the child on the parent's owner.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the active exception to recover its type; it goes no further than this
        // function.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a routine: ") + e.what());
    } catch (...) {
        Log::Error("Unknown exception in a routine");
    }
    state->done = true;
}

namespace {
// A routine object that was never started still owns its coroutine frame.
void DestroyUnstarted(std::shared_ptr<RoutineState>& state) {
    if (!state || !state->handle) return;
    // The frame's promise also holds the state, so dropping the pointer alone would free neither.
    // The handle is cleared before destroy so that nothing can reach the dying frame through it.
    auto keep = state;
    auto h = keep->handle;
    keep->handle = nullptr;
    keep->stopped = true;
    h.destroy();
    state.reset();
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        DestroyUnstarted(state_);
        state_ = std::move(other.state_);
    }
    return *this;
}

Routine::~Routine() {
    DestroyUnstarted(state_);
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto& ps = *parent.promise().state;
    auto child = Release();
    ps.child = child;
    if (child) child->parent = parent.promise().state;
    // The link and the wait are recorded before the child starts, because starting runs it at once
    // and it may even finish there.
    detail::WaitBase::Suspend(ps, WaitKind::Child);
    if (ps.owner && child) ps.owner->world().StartRoutineOn(*ps.owner, child);
    return true;
}

void detail::WaitBase::Suspend(RoutineState& s, WaitKind kind) {
    s.wait = kind;
    if (s.owner) {
        const Clock& clock = s.owner->world().clock();
        s.suspendFrame = clock.frameCount;
        s.suspendFixedStep = clock.fixedStepCount;
    }
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    Suspend(s, WaitKind::Seconds);
    // At time 10, a wait of 0.5 wakes at 10.5.
    s.wakeTime = (s.owner ? s.owner->world().clock().time : 0.0) + seconds;
}

void WaitRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    Suspend(s, WaitKind::Realtime);
    s.wakeTime = (s.owner ? s.owner->world().clock().realtimeSinceStartup : 0.0) + seconds;
}

}  // namespace engine
