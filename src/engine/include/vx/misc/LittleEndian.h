#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vx::misc
{

// Little-endian fields of stored data; the caller has checked that offset + size lies inside `data`.
inline uint16_t ReadLeU16(std::span<const uint8_t> data, size_t offset)
{
    return uint16_t(data[offset] | data[offset + 1] << 8);
}

inline uint32_t ReadLeU32(std::span<const uint8_t> data, size_t offset)
{
    return uint32_t(ReadLeU16(data, offset)) | uint32_t(ReadLeU16(data, offset + 2)) << 16;
}

// Writes into bytes the caller has sized.
inline void WriteLeU16(uint8_t* out, uint32_t value)
{
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
}

inline void WriteLeU32(uint8_t* out, uint32_t value)
{
    WriteLeU16(out, value & 0xFFFF);
    WriteLeU16(out + 2, value >> 16);
}

inline void WriteLeU64(uint8_t* out, uint64_t value)
{
    WriteLeU32(out, uint32_t(value));
    WriteLeU32(out + 4, uint32_t(value >> 32));
}

} // namespace vx::misc
