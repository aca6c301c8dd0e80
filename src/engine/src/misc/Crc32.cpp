#include "vx/misc/Crc32.h"

#include <zlib.h>

#include <array>

namespace vx::misc
{
namespace
{
constexpr uint32_t s_Polynomial = 0xEDB88320u;
constexpr int s_SliceCount = 8;
// zlib's braided loop is the faster from here on; below, its set-up costs more than the table loop.
constexpr size_t s_ZlibFrom = 2048;

using CrcTables = std::array<std::array<uint32_t, 256>, s_SliceCount>;

// Table k advances a byte through k further zero bytes, so eight bytes are folded in per step.
constexpr CrcTables MakeTables()
{
    CrcTables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte)
    {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? s_Polynomial : 0);
        tables[0][byte] = crc;
    }
    for (int slice = 1; slice < s_SliceCount; ++slice)
    {
        for (uint32_t byte = 0; byte < 256; ++byte)
        {
            const uint32_t previous = tables[slice - 1][byte];
            tables[slice][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr CrcTables s_Tables = MakeTables();

uint32_t LoadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
} // namespace

uint32_t Crc32(const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (count >= s_ZlibFrom)
    {
        // zlib inverts the register on the way in and out; starting from ~0 and inverting its answer gives
        // the plain register from 0.
        return ~static_cast<uint32_t>(crc32_z(0xFFFFFFFFul, bytes, count));
    }
    uint32_t crc = 0;
    for (; count >= s_SliceCount; count -= s_SliceCount, bytes += s_SliceCount)
    {
        const uint32_t low = LoadLittleEndian32(bytes) ^ crc;
        const uint32_t high = LoadLittleEndian32(bytes + 4);
        crc = s_Tables[7][low & 0xFF] ^ s_Tables[6][(low >> 8) & 0xFF] ^ s_Tables[5][(low >> 16) & 0xFF] ^
              s_Tables[4][low >> 24] ^ s_Tables[3][high & 0xFF] ^ s_Tables[2][(high >> 8) & 0xFF] ^
              s_Tables[1][(high >> 16) & 0xFF] ^ s_Tables[0][high >> 24];
    }
    for (; count > 0; --count, ++bytes)
        crc = s_Tables[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace vx::misc
