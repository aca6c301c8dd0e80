// An Ogg Vorbis file from any bytes, played as the sound system plays a sound from a pack: opened (the
// three headers read, synthesis prepared), its duration asked, seeked into its middle and decoded to the
// end, then seeked back to its start and decoded a little more. The bytes lie in read-only pages.
#include "FuzzTarget.h"
#include "ReadOnlyCopy.h"

#include "vx/sound/OggVorbisStream.h"

#include <cstdint>

namespace
{

// Enough PCM for a minute of stereo at 48 kHz: a longer sound is no longer decoded to its end.
constexpr uint32_t MaxDecodedBytes = 60u * 48000u * 2u * 2u;

void DecodeToEnd(vx::sound::COggVorbisStream& stream, uint32_t limit)
{
    int16_t buffer[2048];
    for (uint32_t decoded = 0; decoded < limit;)
    {
        const uint32_t bytes = stream.Decode(buffer, sizeof(buffer));
        if (bytes == 0)
            return;
        decoded += bytes;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vx::fuzz::CReadOnlyCopy bytes(data, size);
    vx::sound::COggVorbisStream stream;
    stream.SetData(bytes.Data(), static_cast<uint32_t>(size));
    if (stream.Open())
    {
        const double duration = stream.GetDuration();
        (void)stream.Seek(duration / 2.0);
        DecodeToEnd(stream, MaxDecodedBytes);
        if (stream.Seek(0.001))
            DecodeToEnd(stream, sizeof(int16_t) * 8192);
        stream.ClearData();
        stream.Close();
    }
    return 0;
}
