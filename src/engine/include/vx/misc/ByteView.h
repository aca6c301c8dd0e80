#pragma once

#include "vx/misc/LittleEndian.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vx::misc
{

// Bytes of a mapped file read at fixed little-endian offsets. Every read is checked against the size in
// 64-bit arithmetic; a field that does not lie wholly inside reads as 0.
class CByteView
{
public:
    CByteView() = default;
    CByteView(const uint8_t* data, uint64_t size) : m_Data(data), m_Size(size) {}

    const uint8_t* Data() const { return m_Data; }
    uint64_t Size() const { return m_Size; }

    bool Contains(uint64_t offset, uint64_t count) const
    {
        return offset <= m_Size && count <= m_Size - offset;
    }
    // The bytes from offset to the end; empty past the end.
    CByteView From(uint64_t offset) const
    {
        return offset <= m_Size ? CByteView(m_Data + offset, m_Size - offset) : CByteView();
    }
    // count bytes from offset; empty unless they lie wholly inside.
    CByteView Part(uint64_t offset, uint64_t count) const
    {
        return Contains(offset, count) ? CByteView(m_Data + offset, count) : CByteView();
    }

    uint8_t U8(uint64_t offset) const { return Contains(offset, 1) ? m_Data[offset] : 0; }
    uint16_t U16(uint64_t offset) const { return static_cast<uint16_t>(Read(offset, 2)); }
    uint32_t U32(uint64_t offset) const { return static_cast<uint32_t>(Read(offset, 4)); }
    int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }
    float F32(uint64_t offset) const { return std::bit_cast<float>(U32(offset)); }
    uint64_t U64(uint64_t offset) const { return Read(offset, 8); }

private:
    uint64_t Read(uint64_t offset, uint64_t count) const
    {
        if (!Contains(offset, count))
            return 0;
        if constexpr (std::endian::native == std::endian::little)
        {
            uint64_t value = 0;
            std::memcpy(&value, m_Data + offset, count);
            return value;
        }
        uint64_t value = 0;
        for (uint64_t i = 0; i < count; ++i)
            value |= uint64_t{m_Data[offset + i]} << (8 * i);
        return value;
    }

    const uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
};

} // namespace vx::misc
