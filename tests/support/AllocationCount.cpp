/*
 * Replaces the global operator new so that a running per-thread total grows while counting is on;
 * a counter object reports that total minus the value it saw at construction.
 */
#include "tests/support/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace engine::test {
namespace {
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
}  // namespace

// Only an object that finds counting off becomes the outer one, so the end of a nested object
// leaves counting on.
AllocationCount::AllocationCount() : start_(allocations), outer_(!counting) {
    counting = true;
}

AllocationCount::~AllocationCount() {
    if (outer_) counting = false;
}

std::size_t AllocationCount::count() const {
    return allocations - start_;
}

}  // namespace engine::test

void* operator new(std::size_t size) {
    if (engine::test::counting) ++engine::test::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
