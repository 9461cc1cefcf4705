/*
 * Records how many requests reach the global operator new, and the largest of them, while probing
 * is on. The throwing and nothrow forms go through one function that updates process-wide atomics,
 * so requests from other threads are included. Starting a probe clears both totals before it
 * switches probing on.
 */
#include "tests/support/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_probing{false};
std::atomic<std::size_t> g_largest{0};
std::atomic<std::size_t> g_count{0};

void* Allocate(std::size_t size) {
    if (g_probing.load(std::memory_order_relaxed)) {
        g_count.fetch_add(1, std::memory_order_relaxed);
        std::size_t seen = g_largest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once this size is stored or another
        // thread has recorded one at least as large.
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which the callers would take for a failure, so a request for zero
    // bytes asks for one.
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every non-aligned form is replaced, so that allocation and release always pair malloc with free.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace engine::test {

AllocationProbe::AllocationProbe() {
    g_largest = 0;
    g_count = 0;
    g_probing = true;
}
AllocationProbe::~AllocationProbe() {
    g_probing = false;
}
std::size_t AllocationProbe::Largest() const {
    return g_largest.load();
}
std::size_t AllocationProbe::Count() const {
    return g_count.load();
}

}  // namespace engine::test
