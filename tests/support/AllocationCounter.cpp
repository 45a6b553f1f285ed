/*
 * Replaces the global new and delete with malloc-based ones that keep atomic totals shared by all
 * threads. Both sides size a block with malloc_usable_size, so a delete subtracts exactly what its
 * new added.
 */
#include "support/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

void Freed(void* p) {
    if (p) live -= static_cast<long long>(::malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would turn an empty request into bad_alloc.
    if (void* p = std::malloc(size ? size : 1)) {
        const long long now = live += static_cast<long long>(::malloc_usable_size(p));
        long long most = peak.load();
        // A failed exchange reloads most, so the loop ends once another thread has stored a higher
        // peak.
        while (now > most && !peak.compare_exchange_weak(most, now)) {
        }
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { Freed(p); }
void operator delete[](void* p) noexcept { Freed(p); }
void operator delete(void* p, std::size_t) noexcept { Freed(p); }
void operator delete[](void* p, std::size_t) noexcept { Freed(p); }

namespace vosta::test {

long AllocationCount() { return allocations.load(); }
long long LiveBytes() { return live.load(); }
long long PeakLiveBytes() { return peak.load(); }
void ResetPeakLiveBytes() { peak = live.load(); }

}  // namespace vosta::test
