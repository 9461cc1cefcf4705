#pragma once

#include <cstddef>

namespace engine::test {

// Watches the global operator new while a probe is alive: how many requests were made and the
// largest one. A test executable that uses it lists tests/support/AllocationProbe.cpp among its
// sources, which replaces the global allocation functions (over malloc and free) to see them.
// Used to show that hostile sizes never reach the allocator, and that a call allocates nothing.
class AllocationProbe {
  public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;
    std::size_t Largest() const;
    std::size_t Count() const;
};

}  // namespace engine::test
