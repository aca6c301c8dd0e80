#pragma once

#include "vxsoundgen/OggEncoder.h"
#include "vxsoundgen/Pcm.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vx::test
{

// Ogg Vorbis fixtures in memory: test tones in any channel layout, and the shapes of file no tool makes
// (damaged headers, chained and multiplexed streams, junk after the last page).
class COggWriter
{
public:
    COggWriter(int channels, int32_t rate) : m_Channels(channels), m_Rate(rate) {}

    // A few sines per channel under a slow swell, peak about 0.5; the same every time.
    tools::sound::SPcm TonePcm(double seconds) const;
    std::vector<uint8_t> Encode(const tools::sound::SPcm& pcm, int32_t serial = 1,
                                const tools::sound::HeaderEdit& edit = {}) const;
    std::vector<uint8_t> Tone(double seconds, int32_t serial = 1) const;
    // The tone with header packet `index` damaged: 0 loses its signature, 1 its packet type, 2 its tail.
    std::vector<uint8_t> DamagedHeader(double seconds, int index) const;

    // Two logical streams one after the other.
    static std::vector<uint8_t> Chain(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second);
    // The Vorbis stream multiplexed with a stream of another codec whose first page comes first.
    static std::vector<uint8_t> WithForeignStreamFirst(const std::vector<uint8_t>& vorbis, int32_t serial);
    // Bytes that hold no page.
    static void AppendJunk(std::vector<uint8_t>& data, size_t count);
    // Each page handed to the edit with its index (header and body in one; the edit keeps the header's
    // segment table), then signed again with its new checksum, so that libogg keeps the damaged page and
    // hands it on to the decoder.
    using PageEdit = std::function<void(size_t index, std::vector<uint8_t>& page)>;
    static std::vector<uint8_t> EditPages(const std::vector<uint8_t>& data, const PageEdit& edit);

private:
    int m_Channels;
    int32_t m_Rate;
};

} // namespace vx::test
