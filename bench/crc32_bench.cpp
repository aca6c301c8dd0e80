// CRC-32 throughput: the engine's routine against zlib's and against the classic one-table, byte-at-a-time
// loop. The engine's variant starts from 0 and leaves the result uninverted, which is ~crc32_z(~0, ...).
#include "vx/misc/Crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace
{
// Each entry is the effect of shifting one byte through the reflected polynomial, low bit first:
// 0x80 shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320, so table[0x80]
// holds that value.
std::array<uint32_t, 256> MakeByteTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < 256; ++byte)
    {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
        table[byte] = crc;
    }
    return table;
}

uint32_t ByteAtATimeCrc32(const uint8_t* bytes, size_t count)
{
    // Built on the first call and shared by later ones, which pay only the initialization check.
    static const std::array<uint32_t, 256> s_Table = MakeByteTable();
    // Zero start and no final inversion, to match the engine's variant; an empty input gives 0.
    uint32_t crc = 0;
    for (size_t index = 0; index < count; ++index)
        crc = s_Table[(crc ^ bytes[index]) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::vector<uint8_t> MakeData(size_t size)
{
    std::vector<uint8_t> data(size);
    // The fixed seed gives every routine the same bytes at a given size.
    uint32_t state = 1;
    for (uint8_t& byte : data)
    {
        state = state * 214013u + 2531011u;
        // Bits 16 to 23 are taken because the generator's low bits repeat quickly (bit 0 just
        // alternates); the first byte is 41.
        byte = static_cast<uint8_t>(state >> 16);
    }
    return data;
}

template <typename Crc> void RunCrc(benchmark::State& state, Crc crc)
{
    // Filled before the loop, so generating the data is not timed.
    const std::vector<uint8_t> data = MakeData(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Crc32Engine(benchmark::State& state)
{
    RunCrc(state, [](const uint8_t* bytes, size_t count) { return vx::misc::Crc32(bytes, count); });
}

void BM_Crc32Zlib(benchmark::State& state)
{
    // zlib inverts the crc on entry and exit: the all-ones seed becomes a zero register, and ~
    // undoes the last inversion. The cast drops the high bits where unsigned long has 64.
    RunCrc(state, [](const uint8_t* bytes, size_t count)
           { return static_cast<uint32_t>(~crc32_z(0xFFFFFFFFul, bytes, count)); });
}

void BM_Crc32ByteAtATime(benchmark::State& state)
{
    RunCrc(state, ByteAtATimeCrc32);
}

BENCHMARK(BM_Crc32Engine)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Crc32Zlib)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_Crc32ByteAtATime)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);

} // namespace
