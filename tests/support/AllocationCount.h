#pragma once

#include <cstddef>

// Counts the calls of the global operator new on the current thread while an AllocationCount is
// alive. A test executable that uses it lists tests/support/AllocationCount.cpp among its sources
// (which replaces the global operator new and delete with counting ones over malloc and free).
namespace engine::test {

class AllocationCount {
  public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    std::size_t count() const;

  private:
    std::size_t start_;
    bool outer_;
};

}  // namespace engine::test
