#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::misc
{

// Reflected CRC-32 with the polynomial 0xEDB88320, register starting at 0 and no final inversion (saved
// states are checksummed with exactly this variant): "abc" gives 0xCA6598D0, no bytes give 0.
uint32_t Crc32(const void* data, size_t count);

} // namespace vx::misc
