#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::test
{

// What a refused hostile input may cost at most: "a few MiB".
constexpr uint64_t kFewMiB = uint64_t(4) << 20;

// Watches the heap while it lives, through the allocation hooks of the sanitizer runtime (the test and
// tsan builds; IsAvailable is false in others): the peak of bytes in use above the level at its start,
// counted over every thread, and the order in which the constructing thread allocated and released
// addresses. One watch at a time.
class CHeapWatch
{
public:
    static bool IsAvailable();

    CHeapWatch();
    ~CHeapWatch();
    CHeapWatch(const CHeapWatch&) = delete;
    CHeapWatch& operator=(const CHeapWatch&) = delete;

    // Most bytes in use at any moment of the watch beyond those in use at its start.
    uint64_t PeakBytes() const;
    // Position of the latest allocation at the address among the watching thread's allocations, or -1:
    // for an object alive at the end of the watch, when it was made relative to the others.
    ptrdiff_t AllocationOrder(const void* address) const;
    // Position of the first release of the address among the watching thread's releases, or -1: for an
    // object alive at the start of the watch, when it was deleted relative to the others.
    ptrdiff_t ReleaseOrder(const void* address) const;
};

} // namespace vx::test
