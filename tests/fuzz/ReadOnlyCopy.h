#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::fuzz
{

// The input copied into pages of its own and made read-only, as a mapped file is: a reader that writes
// into the bytes it was given faults at once.
class CReadOnlyCopy
{
public:
    CReadOnlyCopy(const uint8_t* data, size_t size);
    ~CReadOnlyCopy();
    CReadOnlyCopy(const CReadOnlyCopy&) = delete;
    CReadOnlyCopy& operator=(const CReadOnlyCopy&) = delete;

    const uint8_t* Data() const { return m_Pages; }
    size_t Size() const { return m_Size; }

private:
    uint8_t* m_Pages = nullptr;
    size_t m_Size = 0;
    size_t m_Mapped = 0;
};

} // namespace vx::fuzz
