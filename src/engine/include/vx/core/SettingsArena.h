#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace vx::core
{

// The memory of one settings tree: its groups and their lists of children and attributes, handed out
// from 64 KiB blocks in order and returned all at once when the arena dies. Nothing is returned one by
// one, so a tree's thousands of groups cost a few frees. Requests larger than a quarter block get a block
// of their own. Like the tree it serves, it is used by one thread at a time.
class CSettingsArena final : public std::pmr::memory_resource
{
public:
    CSettingsArena() = default;
    CSettingsArena(const CSettingsArena&) = delete;
    CSettingsArena& operator=(const CSettingsArena&) = delete;

    // Never null: a failed block allocation throws std::bad_alloc, as operator new does.
    void* Allocate(size_t size, size_t alignment);

    // The bytes of all blocks taken so far.
    size_t ReservedBytes() const { return m_Reserved; }

private:
    void* do_allocate(size_t size, size_t alignment) override { return Allocate(size, alignment); }
    // Memory goes back with the arena.
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override
    {
        return this == &other;
    }

    std::vector<std::unique_ptr<std::byte[]>> m_Blocks;
    std::byte* m_Next = nullptr;
    size_t m_Room = 0; // bytes left after m_Next in the current block
    size_t m_Reserved = 0;
};

} // namespace vx::core
