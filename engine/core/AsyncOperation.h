#pragma once

#include <memory>

namespace engine {

// Something that completes on a later frame (a scene load, a web request). Routines wait for it
// with `co_await Await(operation)`.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const { return IsDone() ? 1.f : 0.f; }
};

}  // namespace engine
