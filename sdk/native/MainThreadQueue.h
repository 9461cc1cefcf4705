#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/System.h"

namespace engine {
class World;
}

namespace sdk {

// What the native side hands to the game: tasks and messages for named scene objects, posted from
// any thread and run on the main thread between frames, in the order they were posted.
//
// A message reaches every component of the first active scene object with the receiver's name
// that declares the method (registered with ENGINE_REGISTER_METHOD), with the text as its one
// argument. A receiver that does not exist, or has no such method, drops the message with a
// warning. At most kMaxPending entries wait; beyond that new ones are dropped (logged once per
// overflow), so a runaway producer cannot exhaust memory.
class MainThreadQueue {
  public:
    static constexpr std::size_t kMaxPending = 4096;
    using Task = std::function<void(engine::World&)>;

    // False when the queue was full and the entry was dropped.
    bool Post(Task task);
    bool SendMessage(std::string receiver, std::string method, std::string argument);

    // Runs everything posted before the call (main thread); entries posted meanwhile wait for the
    // next drain. Returns how many ran.
    std::size_t Drain(engine::World& world);
    std::size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    bool overflowReported_ = false;
};

// Runs the queue at the start of every frame, before any game code of that frame.
class MainThreadDispatcher : public engine::System {
  public:
    explicit MainThreadDispatcher(std::shared_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {}
    void BeginFrame(engine::World& world) override;
    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }

  private:
    std::shared_ptr<MainThreadQueue> queue_;
};

}  // namespace sdk
