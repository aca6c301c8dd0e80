// The engine's Ogg Vorbis decoder against vorbisfile, both decoding the same generated stereo 44.1 kHz Ogg
// from memory to 16-bit PCM in 8192-byte fills (VX_BENCH_OGG_SECONDS, default 60 s of sound).
#include "AlternatePasses.h"

#include "vx/sound/OggVorbisStream.h"

#include "support/OggWriter.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

using namespace vx;

constexpr uint32_t s_FillBytes = 8192;

// An unset variable gives 60. Text that atoi can't read as a number gives 0, which is raised to 1
// like any negative value, so there is at least one second of sound.
int Seconds()
{
    const char* seconds = std::getenv("VX_BENCH_OGG_SECONDS");
    return seconds ? std::max(1, std::atoi(seconds)) : 60;
}

// The tone is encoded on the first call and kept for the life of the process, so both decoders
// read the same bytes and later calls cost no encoding.
const std::vector<uint8_t>& Music()
{
    static const std::vector<uint8_t> s_Music = test::COggWriter(2, 44100).Tone(Seconds());
    return s_Music;
}

// Returns the PCM bytes produced, or 0 when the stream does not open. A fill may come back short;
// only a fill of 0 bytes ends the loop.
uint64_t DecodeWithStream(const std::vector<uint8_t>& data)
{
    sound::COggVorbisStream stream;
    stream.SetData(data.data(), static_cast<uint32_t>(data.size()));
    if (!stream.Open())
        return 0;
    benchmark::DoNotOptimize(stream.GetDuration());
    int16_t pcm[s_FillBytes / 2];
    uint64_t total = 0;
    while (const uint32_t bytes = stream.Decode(pcm, s_FillBytes))
    {
        benchmark::DoNotOptimize(pcm);
        total += bytes;
    }
    return total;
}

struct SMemoryFile
{
    const std::vector<uint8_t>& bytes;
    size_t offset = 0;
};

// Follows fread's contract: the copy is clamped to what is left and the result counts items, not
// bytes. At the end of the buffer it returns 0, which vorbisfile takes as end of file.
size_t ReadMemory(void* out, size_t size, size_t count, void* source)
{
    auto& file = *static_cast<SMemoryFile*>(source);
    const size_t bytes = std::min(size * count, file.bytes.size() - file.offset);
    std::memcpy(out, file.bytes.data() + file.offset, bytes);
    file.offset += bytes;
    return size ? bytes / size : 0;
}

uint64_t DecodeWithVorbisfile(const std::vector<uint8_t>& data)
{
    SMemoryFile file{data};
    // With no seek callback vorbisfile treats the source as an unseekable stream, and with no
    // close callback ov_clear leaves the buffer to its owner.
    ov_callbacks callbacks{};
    callbacks.read_func = ReadMemory;
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0)
        return 0;
    char pcm[s_FillBytes];
    uint64_t total = 0;
    int section = 0;
    for (;;)
    {
        // Asks for little-endian, 2-byte, signed samples. One call may return less than the buffer
        // holds; 0 is the end and a negative value an error, and both stop the loop.
        const long bytes = ov_read(&vorbis, pcm, s_FillBytes, 0, 2, 1, &section);
        if (bytes <= 0)
            break;
        benchmark::DoNotOptimize(pcm);
        total += static_cast<uint64_t>(bytes);
    }
    ov_clear(&vorbis);
    return total;
}

// Alternates one engine decode and one vorbisfile decode per iteration and reports both and their ratio.
void OggDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& music = Music();
    // Two channels of 2-byte samples make 4 bytes per sample frame, so 60 seconds give 60 * 44100
    // * 4 = 10,584,000 bytes.
    const uint64_t expected = uint64_t(Seconds()) * 44100 * 4;
    // Runs each decoder once outside the timing, so a failed open or a decode that stops early
    // ends the benchmark instead of passing for a fast one.
    if (DecodeWithStream(music) != expected || DecodeWithVorbisfile(music) != expected)
    {
        state.SkipWithError("a decoder gave the wrong number of bytes");
        return;
    }
    const bench::SPairSeconds seconds = bench::AlternatePasses(
        state, [&] { benchmark::DoNotOptimize(DecodeWithStream(music)); },
        [&] { benchmark::DoNotOptimize(DecodeWithVorbisfile(music)); });
    const double runs = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = seconds.engine * 1000 / runs;
    state.counters["vorbisfile_ms"] = seconds.peer * 1000 / runs;
    state.counters["ratio"] = seconds.engine / seconds.peer;
    state.SetBytesProcessed(static_cast<int64_t>(expected * state.iterations()));
}

BENCHMARK(OggDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
