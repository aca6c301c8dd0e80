/*
 * Serves small requests by moving a pointer through 64 KiB blocks, while requests above 16 KiB
 * each get a block of their own.
 */
#include "vx/core/SettingsArena.h"

#include <cstdint>

namespace vx::core
{
namespace
{
constexpr size_t s_BlockSize = 65536;
constexpr size_t s_OwnBlockAbove = s_BlockSize / 4;
} // namespace

void* CSettingsArena::Allocate(size_t size, size_t alignment)
{
    if (size > s_OwnBlockAbove)
    {
        // operator new[] aligns for any fundamental type: enough for groups, control blocks and lists.
        m_Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        m_Reserved += size;
        return m_Blocks.back().get();
    }
    const size_t skip = (alignment - reinterpret_cast<uintptr_t>(m_Next) % alignment) % alignment;
    // The call repeats after adding a block because skip depends on the new m_Next. The rest of
    // the old block stays unused.
    if (!m_Next || skip + size > m_Room)
    {
        m_Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(s_BlockSize));
        m_Reserved += s_BlockSize;
        m_Next = m_Blocks.back().get();
        m_Room = s_BlockSize;
        return Allocate(size, alignment);
    }
    std::byte* const at = m_Next + skip;
    m_Next = at + size;
    m_Room -= skip + size;
    return at;
}

} // namespace vx::core
