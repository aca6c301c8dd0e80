#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vx::imagelib
{

// Read position over a data block that a decoder's library pulls from.
class CMemorySource
{
public:
    void Reset(std::span<const uint8_t> data)
    {
        m_Data = data;
        m_Position = 0;
    }

    size_t GetSize() const { return m_Data.size(); }
    size_t GetRemaining() const { return m_Data.size() - m_Position; }
    const uint8_t* GetCurrent() const { return m_Data.data() + m_Position; }

    // Copies min(size, remaining) bytes and answers how many.
    size_t Read(void* out, size_t size);
    // Moves by at most the remaining bytes and answers how far.
    size_t Skip(size_t size);
    // False (position unchanged) beyond the end.
    bool Seek(size_t position);

private:
    std::span<const uint8_t> m_Data;
    size_t m_Position = 0;
};

} // namespace vx::imagelib
