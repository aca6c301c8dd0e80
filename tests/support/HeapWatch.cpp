/*
 * Measures heap use through process-wide allocator hooks that feed static counters and two fixed
 * address lists. Constructing a watch resets this state and opens the s_Active gate, the hooks
 * then update it, and the destructor closes the gate while the hooks stay installed. Byte counts
 * cover all threads, but address orders are kept for the constructing thread alone, so query them
 * from that thread.
 */
#include "support/HeapWatch.h"

#include <algorithm>
#include <atomic>
#include <thread>

// The sanitizer runtimes' allocator interface; absent (null) in builds without one.
extern "C"
{
    int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                  void (*freeHook)(const volatile void*))
        __attribute__((weak));
    size_t __sanitizer_get_allocated_size(const volatile void* address) __attribute__((weak));
}

namespace vx::test
{
namespace
{

// The hooks run inside the allocator: they allocate nothing and take no lock.
constexpr size_t kOrderCapacity = 1 << 16;

std::atomic<bool> s_Active{false};
std::atomic<int64_t> s_InUse{0};
std::atomic<int64_t> s_Peak{0};
std::thread::id s_Owner;
const volatile void* s_Allocations[kOrderCapacity];
size_t s_AllocationCount = 0;
const volatile void* s_Releases[kOrderCapacity];
size_t s_ReleaseCount = 0;

void Record(const volatile void* address, const volatile void** list, size_t& count)
{
    // Letting one thread write the lists is what makes plain arrays and counters enough. Once a
    // list is full, later addresses are dropped and look up as -1.
    if (std::this_thread::get_id() == s_Owner && count < kOrderCapacity)
        list[count++] = address;
}

void OnAllocate(const volatile void* address, size_t size)
{
    if (!s_Active.load(std::memory_order_acquire))
        return;
    // fetch_add returns the value before the addition, so the size is added again to get this
    // thread's new total.
    const int64_t inUse = s_InUse.fetch_add(int64_t(size)) + int64_t(size);
    int64_t peak = s_Peak.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    while (inUse > peak && !s_Peak.compare_exchange_weak(peak, inUse))
    {
    }
    Record(address, s_Allocations, s_AllocationCount);
}

// Called before the block goes, while its size can still be asked.
void OnRelease(const volatile void* address)
{
    if (!s_Active.load(std::memory_order_acquire))
        return;
    s_InUse.fetch_sub(int64_t(__sanitizer_get_allocated_size(address)));
    Record(address, s_Releases, s_ReleaseCount);
}

bool InstallHooks()
{
    // The weak symbols are null without a sanitizer runtime, so both are tested before the call.
    // The static makes installation happen once per process.
    static const bool s_Installed = __sanitizer_install_malloc_and_free_hooks &&
                                    __sanitizer_get_allocated_size &&
                                    __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnRelease) != 0;
    return s_Installed;
}

} // namespace

bool CHeapWatch::IsAvailable()
{
    return InstallHooks();
}

CHeapWatch::CHeapWatch()
{
    InstallHooks();
    s_InUse = 0;
    s_Peak = 0;
    s_AllocationCount = 0;
    s_ReleaseCount = 0;
    s_Owner = std::this_thread::get_id();
    // Opened last: the release store pairs with the hooks' acquire load, so a hook that sees the
    // gate open also sees the reset counters and the owner.
    s_Active.store(true, std::memory_order_release);
}

CHeapWatch::~CHeapWatch()
{
    s_Active = false;
}

uint64_t CHeapWatch::PeakBytes() const
{
    return uint64_t(std::max<int64_t>(s_Peak.load(), 0));
}

ptrdiff_t CHeapWatch::AllocationOrder(const void* address) const
{
    const auto end = s_Allocations + s_AllocationCount;
    // Searches backwards because the allocator may reuse an address. A reverse iterator's base
    // lies one past its element: a match at index 2 has base 3, hence the -1, while no match ends
    // with base at the list's start.
    const auto found =
        std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(s_Allocations), address);
    return found.base() == s_Allocations ? -1 : found.base() - 1 - s_Allocations;
}

ptrdiff_t CHeapWatch::ReleaseOrder(const void* address) const
{
    const auto end = s_Releases + s_ReleaseCount;
    const auto found = std::find(s_Releases, end, address);
    return found == end ? -1 : found - s_Releases;
}

} // namespace vx::test
