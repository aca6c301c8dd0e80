/*
 * Checks the engine's CRC-32 against fixed values and against a slow bitwise reference, first over
 * a large random block, then over short runs at shifted starts.
 */
#include "vx/misc/Crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace
{
// Bit at a time, straight from the polynomial: shares nothing with the table method under test.
uint32_t BitwiseCrc32(const uint8_t* bytes, size_t count)
{
    // Begins at zero and returns without a final inversion, so an empty input gives 0, as the
    // known values expect.
    uint32_t crc = 0;
    for (size_t index = 0; index < count; ++index)
    {
        crc ^= bytes[index];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
    }
    return crc;
}

TEST(Crc32Test, KnownValues)
{
    struct Case
    {
        std::string_view bytes;
        uint32_t crc;
    };
    const Case cases[] = {
        {"abc", 0xCA6598D0u}, // zlib's inverted variant would give 0x352441C2
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::misc::Crc32(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes;
}

TEST(Crc32Test, OneMebibyteMatchesTheBitwiseReference)
{
    std::vector<uint8_t> data(1 << 20);
    // The fixed seed produces the same bytes on every run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());

    EXPECT_EQ(vx::misc::Crc32(data.data(), data.size()), BitwiseCrc32(data.data(), data.size()));
}

TEST(Crc32Test, EveryAlignmentAndTailLengthMatchesTheReference)
{
    std::vector<uint8_t> data(64);
    for (size_t index = 0; index < data.size(); ++index)
        data[index] = static_cast<uint8_t>(index * 37 + 11);

    // Eight starts cover each offset within an 8-byte word; count runs from 0 to 64 - start, so
    // start 7 ends at 57.
    for (size_t start = 0; start < 8; ++start)
    {
        for (size_t count = 0; start + count <= data.size(); ++count)
        {
            ASSERT_EQ(vx::misc::Crc32(data.data() + start, count), BitwiseCrc32(data.data() + start, count))
                << "start " << start << " count " << count;
        }
    }
}

} // namespace
