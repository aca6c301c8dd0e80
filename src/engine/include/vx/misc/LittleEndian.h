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

} // namespace vx::misc
