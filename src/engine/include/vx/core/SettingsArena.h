#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace vx::core
{

// The memory of one settings tree's groups: handed out from 64 KiB blocks in order and returned all at
// once when the arena dies. Nothing is returned one by one, so a tree's thousands of groups cost a few
// frees. Requests larger than a quarter block get a block of their own.
class CSettingsArena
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
    std::vector<std::unique_ptr<std::byte[]>> m_Blocks;
    std::byte* m_Next = nullptr;
    size_t m_Room = 0; // bytes left after m_Next in the current block
    size_t m_Reserved = 0;
};

} // namespace vx::core
