#pragma once

#include <cstdint>

namespace vx::bench
{

// Heap allocations through operator new since the benchmark started; the benchmark binary replaces
// operator new to count them.
uint64_t AllocationCount();

} // namespace vx::bench
