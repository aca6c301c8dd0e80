/*
 * Synthesises tones, has the encoder turn them into Ogg Vorbis bytes, and reshapes finished
 * streams at page level with libogg. Tone and DamagedHeader both run TonePcm into Encode, the
 * latter with an edit that spoils one header packet. WithForeignStreamFirst and EditPages take a
 * stream apart with SplitPages and join the pages again. Nothing here is random, so a test sees
 * the same signal and the same damage on each run.
 */
#include "support/OggWriter.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vx::test
{
namespace
{

using Bytes = std::vector<uint8_t>;

// Copies the bytes out, because an ogg_page only points into buffers that libogg reuses on later
// calls.
void AppendPage(Bytes& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The whole pages in the bytes, in order.
std::vector<Bytes> SplitPages(const Bytes& data)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(data.size()));
    std::memcpy(buffer, data.data(), data.size());
    ogg_sync_wrote(&sync, static_cast<long>(data.size()));
    std::vector<Bytes> pages;
    ogg_page page;
    // Stops at the first result other than a page, so the pages must lie back to back from the
    // first byte; an incomplete last page is dropped.
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        pages.emplace_back();
        AppendPage(pages.back(), page);
    }
    ogg_sync_clear(&sync);
    return pages;
}

} // namespace

tools::sound::SPcm COggWriter::TonePcm(double seconds) const
{
    tools::sound::SPcm pcm;
    pcm.rate = m_Rate;
    pcm.channels = m_Channels;
    // Frames are rounded, then interleaved by channel: 0.1 s at 44,100 Hz is 4,410 frames, or
    // 8,820 samples in stereo.
    const size_t frames = static_cast<size_t>(std::lround(seconds * m_Rate));
    pcm.samples.resize(frames * m_Channels);
    constexpr double pi = 3.14159265358979323846;
    for (size_t frame = 0; frame < frames; ++frame)
    {
        const double t = static_cast<double>(frame) / m_Rate;
        // Runs between 0.5 and 1.0 once every two seconds. The three sines below add up to at most
        // 0.3 + 0.15 + 0.05 = 0.5, so the product cannot clip.
        const double swell = 0.75 + 0.25 * std::sin(2 * pi * 0.5 * t);
        for (int channel = 0; channel < m_Channels; ++channel)
        {
            // Gives each channel its own pitch, so that swapped channels show: 220 and 550 Hz in
            // the first, 440 and 1,100 Hz in the second. The 3,150 Hz part is common to them.
            const double base = 220.0 * (channel + 1);
            const double value = 0.3 * std::sin(2 * pi * base * t) + 0.15 * std::sin(2 * pi * base * 2.5 * t) +
                                 0.05 * std::sin(2 * pi * 3150.0 * t);
            pcm.samples[frame * m_Channels + channel] = static_cast<float>(swell * value);
        }
    }
    return pcm;
}

std::vector<uint8_t> COggWriter::Encode(const tools::sound::SPcm& pcm, int32_t serial,
                                        const tools::sound::HeaderEdit& edit) const
{
    tools::sound::SOggEncoding encoding;
    encoding.serial = serial;
    encoding.title = "fixture";
    std::string error;
    Bytes bytes = tools::sound::EncodeOggVorbis(pcm, encoding, error, edit);
    // Empty output is the encoder's failure sign; throwing here keeps a broken fixture from
    // passing as a test input.
    if (bytes.empty())
        throw std::runtime_error("fixture encoding failed: " + error);
    return bytes;
}

std::vector<uint8_t> COggWriter::Tone(double seconds, int32_t serial) const
{
    return Encode(TonePcm(seconds), serial);
}

std::vector<uint8_t> COggWriter::DamagedHeader(double seconds, int index) const
{
    return Encode(TonePcm(seconds), 1,
                  [index](int header, Bytes& packet)
                  {
                      // The edit is offered headers by number and leaves the others alone, so an
                      // index that matches none yields an undamaged stream.
                      if (header != index)
                          return;
                      if (index == 0)
                          packet[1] = 'x'; // "vorbis" no longer follows the packet type
                      else if (index == 1)
                          packet[0] = 0x7F;
                      else
                          packet.resize(packet.size() / 2);
                  });
}

// Bytes are joined unchanged, serials included. Ogg wants a different serial for each chained
// stream, so encode the two with different ones.
std::vector<uint8_t> COggWriter::Chain(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    Bytes chained = first;
    chained.insert(chained.end(), second.begin(), second.end());
    return chained;
}

std::vector<uint8_t> COggWriter::WithForeignStreamFirst(const std::vector<uint8_t>& vorbis, int32_t serial)
{
    ogg_stream_state foreign;
    ogg_stream_init(&foreign, serial);
    std::vector<Bytes> foreignPages;
    const std::vector<Bytes> vorbisPages = SplitPages(vorbis);
    // Runs one step past the Vorbis pages, so the foreign stream has one page more: its opening
    // page and one for each Vorbis page. The serial must differ from the Vorbis stream's, or the
    // pages could not be told apart.
    for (size_t index = 0; index <= vorbisPages.size(); ++index)
    {
        // A first packet that is no Vorbis header, then one small data packet per Vorbis page.
        Bytes body(index == 0 ? 16 : 200, static_cast<uint8_t>(index));
        if (index == 0)
            std::memcpy(body.data(), "\x01" "foreign", 8);
        ogg_packet packet{};
        packet.packet = body.data();
        packet.bytes = static_cast<long>(body.size());
        packet.b_o_s = index == 0;
        packet.e_o_s = index == vorbisPages.size();
        packet.granulepos = static_cast<ogg_int64_t>(index) * 1000;
        packet.packetno = static_cast<ogg_int64_t>(index);
        ogg_stream_packetin(&foreign, &packet);
        ogg_page page;
        // Flushing forces a page out after each packet. Left to itself, libogg would gather
        // several of these small packets in one page and the one-to-one pairing below would break.
        while (ogg_stream_flush(&foreign, &page) != 0)
        {
            foreignPages.emplace_back();
            AppendPage(foreignPages.back(), page);
        }
    }
    ogg_stream_clear(&foreign);

    // Every first page leads: the foreign stream's, then the Vorbis one's; the rest alternate.
    Bytes out = foreignPages[0];
    // With three Vorbis pages the order is F0 V0 F1 V1 F2 V2 F3, where F is foreign. Ogg requires
    // the opening pages of multiplexed streams to come before any other page, which F0 V0 meets.
    for (size_t index = 0; index < vorbisPages.size(); ++index)
    {
        out.insert(out.end(), vorbisPages[index].begin(), vorbisPages[index].end());
        if (index + 1 < foreignPages.size())
            out.insert(out.end(), foreignPages[index + 1].begin(), foreignPages[index + 1].end());
    }
    return out;
}

void COggWriter::AppendJunk(std::vector<uint8_t>& data, size_t count)
{
    // Neighbouring bytes differ by 131 modulo 256 (7, 138, 13, 144, ...), so no byte follows
    // itself and the "OggS" that starts a page cannot turn up inside the junk.
    for (size_t i = 0; i < count; ++i)
        data.push_back(static_cast<uint8_t>((i * 131 + 7) & 0xFF));
}

std::vector<uint8_t> COggWriter::EditPages(const std::vector<uint8_t>& data, const PageEdit& edit)
{
    constexpr size_t SegmentCountOffset = 26;
    constexpr size_t FixedHeaderSize = 27;
    Bytes out;
    std::vector<Bytes> pages = SplitPages(data);
    for (size_t index = 0; index < pages.size(); ++index)
    {
        Bytes& page = pages[index];
        edit(index, page);
        // The header is 27 fixed bytes and one byte per segment, with the segment count in byte
        // 26: a page of 3 segments has a 30-byte header. This is read after the edit, which may
        // have moved the vector's storage.
        const size_t headerSize = FixedHeaderSize + page[SegmentCountOffset];
        ogg_page view{page.data(), static_cast<long>(headerSize), page.data() + headerSize,
                      static_cast<long>(page.size() - headerSize)};
        // Writes the checksum through the view into the page itself, so the copy to the output has
        // to come afterwards.
        ogg_page_checksum_set(&view);
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

} // namespace vx::test
