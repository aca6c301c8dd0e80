/*
 * Moves a read position through bytes in memory without passing their end: Read and Skip shorten a
 * request that is too long and return the count, while Seek refuses it.
 */
#include "vx/imagelib/MemorySource.h"

#include <algorithm>
#include <cstring>

namespace vx::imagelib
{

size_t CMemorySource::Read(void* out, size_t size)
{
    const size_t count = std::min(size, GetRemaining());
    if (count)
        std::memcpy(out, GetCurrent(), count);
    m_Position += count;
    return count;
}

size_t CMemorySource::Skip(size_t size)
{
    const size_t count = std::min(size, GetRemaining());
    m_Position += count;
    return count;
}

bool CMemorySource::Seek(size_t position)
{
    if (position > m_Data.size())
        return false;
    m_Position = position;
    return true;
}

} // namespace vx::imagelib
