#pragma once

#include <cstddef>

namespace records_test {

// Largest single operator-new request while a probe is alive (this test binary replaces the global
// allocation functions to see them). Used to show hostile sizes never reach the allocator.
class AllocationProbe {
  public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;
    std::size_t Largest() const;
};

}  // namespace records_test
