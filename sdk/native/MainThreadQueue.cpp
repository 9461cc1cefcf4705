/*
 * Carries work from other threads to the main thread through one mutex-guarded list. Posting
 * appends a task; a message is a task that looks up its receiver when it runs. The dispatcher
 * drains the list at the start of a frame, passing the world to the tasks.
 */
#include "sdk/native/MainThreadQueue.h"

#include <utility>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace sdk {

bool MainThreadQueue::Post(Task task) {
    std::lock_guard lock(mutex_);
    if (tasks_.size() >= kMaxPending) {
        if (!overflowReported_) {
            // Stays set while posts are being refused, and the next accepted post clears it, so a
            // later overflow is logged again.
            overflowReported_ = true;
            engine::Log::Error("Native messages: more than " + std::to_string(kMaxPending) +
                               " waiting for the main thread; dropping new ones");
        }
        return false;
    }
    overflowReported_ = false;
    tasks_.push_back(std::move(task));
    return true;
}

bool MainThreadQueue::SendMessage(std::string receiver, std::string method, std::string argument) {
    // The closure owns its strings and touches the scene only when drained, so the posting thread
    // needs no scene access and the receiver may still be created after the post.
    return Post([receiver = std::move(receiver), method = std::move(method),
                 argument = std::move(argument)](engine::World& world) {
        engine::GameObject* target = world.FindObject(receiver);
        if (!target) {
            engine::Log::Warning("Native message " + method + ": no scene object '" + receiver + "'");
            return;
        }
        if (engine::Registry::SendMessage(*target, method, engine::CallArg(argument)) == 0)
            engine::Log::Warning("Native message " + method + ": '" + receiver + "' has no such method");
    });
}

std::size_t MainThreadQueue::Drain(engine::World& world) {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the shared list in one step, so tasks posted during the run land in the
        // fresh list and cannot prolong this drain.
        batch.swap(tasks_);
    }
    // Run outside the lock: a task may post again (it then waits for the next frame).
    for (auto& task : batch)
        task(world);
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadDispatcher::BeginFrame(engine::World& world) {
    queue_->Drain(world);
}

}  // namespace sdk
