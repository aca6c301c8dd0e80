#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Legacy PVR containers in memory for tests and fuzz seeds.
namespace vx::test
{

// The 52-byte header (height, width, flags whose low byte is the pixel type, data size, tag "PVR!") and the
// data after it.
std::vector<uint8_t> WritePvr(uint32_t flags, uint32_t width, uint32_t height, std::span<const uint8_t> data);
// LZO1X-1 packed bytes and the 8-byte trailer: 4 unread bytes, then the unpacked size.
std::vector<uint8_t> PackLzo(std::span<const uint8_t> bytes);

} // namespace vx::test
