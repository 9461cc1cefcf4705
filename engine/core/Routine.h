#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Component;

// A timed routine: a C++20 coroutine owned by the component that started it.
//
//   Routine Door::Open() {
//       co_await WaitSeconds(0.5f);
//       co_await WaitUntil([this] { return key != nullptr; });
//   }
//   StartRoutine(Open());
//
// Starting runs the body synchronously up to its first suspension; every suspension resumes on a
// later frame, at the point of the frame that its wait names (see World::Frame). A routine waiting
// on a nested one resumes as soon as the nested one finishes, at that point of that frame (but
// never in the frame it started waiting).
enum class WaitKind : std::uint8_t {
    None,        // running, or not yet started
    NextFrame,   // after the per-frame hooks of the next frame
    Seconds,     // scaled time
    Realtime,    // unscaled time
    Until,       // predicate true, tested after the per-frame hooks
    While,       // predicate false, likewise
    EndOfFrame,  // after rendering
    FixedStep,   // after the next fixed step and its physics step
    Child,       // a nested routine finished
    Async,       // an async operation is done
};

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    std::int64_t suspendFrame = 0;
    std::int64_t suspendFixedStep = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    std::weak_ptr<RoutineState> parent;  // the routine waiting on this one, if any
    std::shared_ptr<AsyncOperation> operation;
    bool running = false;  // inside resume(): the frame must not be destroyed now
    bool done = false;
    bool stopped = false;

    bool Finished() const { return done || stopped; }
};

class Routine {
  public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept = default;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine starts it on the same owner and resumes when it finishes.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

    std::shared_ptr<RoutineState> Release() { return std::move(state_); }

  private:
    explicit Routine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<RoutineState> state_;  // owns the coroutine frame until started
};

// Refers to a started routine; empty or finished handles are harmless to stop.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->Finished();
    }
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }
    explicit operator bool() const { return IsRunning(); }

  private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// A wait that records itself on the suspending routine's state.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    static void Suspend(RoutineState& s, WaitKind kind);
};
}  // namespace detail

struct NextFrame : detail::WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        Suspend(*h.promise().state, WaitKind::NextFrame);
    }
};

struct WaitSeconds : detail::WaitBase {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

struct WaitRealtime : detail::WaitBase {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

struct WaitUntil : detail::WaitBase {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto& s = *h.promise().state;
        s.predicate = std::move(predicate);
        Suspend(s, WaitKind::Until);
    }
};

struct WaitWhile : detail::WaitBase {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto& s = *h.promise().state;
        s.predicate = std::move(predicate);
        Suspend(s, WaitKind::While);
    }
};

struct WaitEndOfFrame : detail::WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        Suspend(*h.promise().state, WaitKind::EndOfFrame);
    }
};

struct WaitFixedStep : detail::WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        Suspend(*h.promise().state, WaitKind::FixedStep);
    }
};

struct Await : detail::WaitBase {
    explicit Await(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto& s = *h.promise().state;
        s.operation = std::move(operation);
        Suspend(s, WaitKind::Async);
    }
};

}  // namespace engine
