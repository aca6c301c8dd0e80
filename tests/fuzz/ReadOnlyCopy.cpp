/*
 * Holds a byte copy in anonymous pages of its own, writable just while the constructor fills them.
 */
#include "ReadOnlyCopy.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace vx::fuzz
{

// mmap refuses a length of zero, so an empty input maps one byte while Size() stays 0.
CReadOnlyCopy::CReadOnlyCopy(const uint8_t* data, size_t size) : m_Size(size), m_Mapped(size ? size : 1)
{
    void* pages = ::mmap(nullptr, m_Mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        std::abort();
    m_Pages = static_cast<uint8_t*>(pages);
    if (size)
        std::memcpy(m_Pages, data, size);
    ::mprotect(m_Pages, m_Mapped, PROT_READ);
}

CReadOnlyCopy::~CReadOnlyCopy()
{
    ::munmap(m_Pages, m_Mapped);
}

} // namespace vx::fuzz
