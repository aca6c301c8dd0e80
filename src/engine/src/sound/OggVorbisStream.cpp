/*
 * Decodes an Ogg Vorbis stream held in memory to interleaved 16-bit PCM, mono or stereo. Open()
 * reads the headers and sets up synthesis; Decode() then drains finished samples and calls
 * SynthesizeNext() for more, which gets its packets from NextPacket() and so from the pages of
 * m_Reader. Seek() moves that same reader, while GetDuration() scans with one of its own and
 * leaves the decoding position alone. SetData() stores the pointer without copying, so the block
 * must stay alive while the stream is in use.
 */
#include "vx/sound/OggVorbisStream.h"

#include "vx/misc/Log.h"

#include <algorithm>

namespace vx::sound
{
namespace
{

constexpr const char* s_LogCategory = "sound";
constexpr long s_HighestRate = 384000; // Hz
// A Vorbis stream begins with its identification, comment and setup headers, in that order.
constexpr int s_HeaderPackets = 3;

// Full scale is 32768; the sample is truncated toward zero and kept within 16 bits (NaN gives the floor).
int16_t ToPcm16(float sample)
{
    // For example 0.5 gives 16384, while 1.0 scales to 32768 and is held at 32767.
    float scaled = sample * 32768.0f;
    scaled = scaled > -32768.0f ? scaled : -32768.0f;
    scaled = scaled < 32767.0f ? scaled : 32767.0f;
    return static_cast<int16_t>(scaled);
}

// Frame by frame, so that the compiler sees whole frames of a known width.
template <uint32_t Channels> void Interleave(float* const* planes, int16_t* out, uint32_t frames)
{
    // In stereo, frame 3 lands in out[6] and out[7].
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        for (uint32_t channel = 0; channel < Channels; ++channel)
            out[frame * Channels + channel] = ToPcm16(planes[channel][frame]);
    }
}

} // namespace

COggVorbisStream::~COggVorbisStream()
{
    ClearData();
    Close();
}

void COggVorbisStream::SetData(const void* data, uint32_t size)
{
    m_Data = static_cast<const uint8_t*>(data);
    m_Size = size;
}

bool COggVorbisStream::Open()
{
    Close();
    m_EndOfStream = false;
    vorbis_info_init(&m_Info);
    vorbis_comment_init(&m_Comment);
    m_Reader.Open(m_Data, m_Size, COggPageReader::AdoptSerial);

    const bool headers = ReadHeaders();
    // Set before the checks below, so it still tells the channel count of a stream refused for
    // having, say, six channels.
    m_HeaderChannels = headers ? m_Info.channels : 0;
    const bool rated = headers && m_Info.rate >= 1 && m_Info.rate <= s_HighestRate;
    if (headers && !rated)
        VX_LOG(s_LogCategory, misc::LogWarning, "Ogg Vorbis rate %ld Hz is outside 1 to %ld", m_Info.rate,
               s_HighestRate);
    // Each step is tried only if the one before it worked, and the failure branch clears the
    // synthesis state only if it was set up.
    const bool usable = rated && (m_Info.channels == 1 || m_Info.channels == 2);
    const bool synthesis = usable && vorbis_synthesis_init(&m_DspState, &m_Info) == 0;
    const bool block = synthesis && vorbis_block_init(&m_DspState, &m_Block) == 0;
    if (!block)
    {
        if (synthesis)
            vorbis_dsp_clear(&m_DspState);
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
        m_Reader.Clear();
        ClearData();
        return false;
    }
    // From here on Close() has the duty of clearing the libvorbis states.
    m_SynthesisReady = true;
    m_Stereo = m_Info.channels == 2;
    m_Rate = static_cast<int32_t>(m_Info.rate);
    return true;
}

bool COggVorbisStream::ReadHeaders()
{
    ogg_packet packet;
    int accepted = 0;
    while (accepted < s_HeaderPackets)
    {
        if (!NextPacket(packet))
            return false;
        if (accepted == 0)
        {
            // Other logical streams may come first; the first identification header chooses the stream.
            if (vorbis_synthesis_idheader(&packet) == 0)
                continue;
            // Ends adoption, so that NextPacket() no longer follows the serial number of each new
            // page.
            m_Reader.KeepSerial();
        }
        if (vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) != 0)
            return false;
        ++accepted;
    }
    return true;
}

void COggVorbisStream::Close()
{
    // A failed Open() has already cleared these states, so they are cleared here only after a
    // successful one.
    if (m_SynthesisReady)
    {
        vorbis_block_clear(&m_Block);
        vorbis_dsp_clear(&m_DspState);
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
        m_SynthesisReady = false;
    }
    m_Reader.Clear();
    m_Rate = 0;
    m_Stereo = false;
    m_EndOfStream = false;
}

bool COggVorbisStream::NextPacket(ogg_packet& packet)
{
    if (!m_Data)
        return false;
    ogg_stream_state& stream = m_Reader.GetStream();
    for (;;)
    {
        // Packets already assembled go first; another page is read only when the stream state
        // holds no whole packet.
        const int taken = ogg_stream_packetout(&stream, &packet);
        if (taken == 1)
            return true;
        if (taken < 0)
            continue; // a gap in the stream; the next packet follows it
        if (!m_Reader.NextPage())
            return false;
        ogg_page& page = m_Reader.GetPage();
        const int serial = ogg_page_serialno(&page);
        // During adoption the stream state switches to the serial of the page at hand, which
        // discards any partial packet of the stream before it.
        if (m_Reader.AdoptsSerial())
            ogg_stream_reset_serialno(&stream, serial);
        if (serial == stream.serialno && ogg_stream_pagein(&stream, &page) != 0)
            VX_LOG(s_LogCategory, misc::LogWarning, "ogg_stream_pagein failed");
    }
}

// Returns false only when there are no more packets. A damaged or non-audio packet still returns
// true, so Decode() goes on with the next one instead of ending early.
bool COggVorbisStream::SynthesizeNext()
{
    ogg_packet packet;
    if (!NextPacket(packet))
        return false;
    const int result = vorbis_synthesis(&m_Block, &packet);
    if (result == OV_ENOTAUDIO)
        return true;
    if (result != 0)
    {
        VX_LOG(s_LogCategory, misc::LogWarning, "vorbis_synthesis failed");
        return true;
    }
    if (vorbis_synthesis_blockin(&m_DspState, &m_Block) != 0)
        VX_LOG(s_LogCategory, misc::LogWarning, "vorbis_synthesis_blockin failed");
    return true;
}

// Returns the number of bytes produced; a null `out` decodes and discards, which Seek() uses for
// skipping. Only whole frames are produced: 10 bytes in stereo are 5 samples, so 2 frames or 8
// bytes come out.
uint32_t COggVorbisStream::Decode(int16_t* out, uint32_t bytes)
{
    if (!m_Data || !m_SynthesisReady || m_EndOfStream)
        return 0;
    const uint32_t channels = static_cast<uint32_t>(m_Info.channels);
    uint32_t samplesLeft = bytes / 2;
    uint32_t written = 0;
    while (samplesLeft >= channels)
    {
        float** pcm = nullptr;
        const int pending = vorbis_synthesis_pcmout(&m_DspState, &pcm);
        // Nothing pending is normal after the first packet, since Vorbis needs two overlapping
        // blocks to produce samples.
        if (pending <= 0)
        {
            if (!SynthesizeNext())
                break;
            continue;
        }
        const uint32_t frames = std::min(static_cast<uint32_t>(pending), samplesLeft / channels);
        if (out)
        {
            if (channels == 2)
                Interleave<2>(pcm, out, frames);
            else
                Interleave<1>(pcm, out, frames);
            out += frames * channels;
        }
        // Marks the frames as consumed; without this the next vorbis_synthesis_pcmout would offer
        // the same ones again.
        vorbis_synthesis_read(&m_DspState, static_cast<int>(frames));
        samplesLeft -= frames * channels;
        written += frames * channels;
    }
    // Both conditions are needed: a small output buffer can leave decoded frames waiting after the
    // reader has run out of data.
    if (m_Reader.IsAtEnd() && vorbis_synthesis_pcmout(&m_DspState, nullptr) <= 0)
        m_EndOfStream = true;
    return written * 2;
}

// A target below one millisecond is refused with the position untouched. Once the search has begun
// the reader has moved, and a later false does not restore the old position.
bool COggVorbisStream::Seek(double seconds)
{
    if (!m_Data || !m_SynthesisReady || seconds < 0.001)
        return false;
    // Granule positions count frames, so the target does too: 2.5 seconds at 44100 Hz is frame
    // 110250.
    const int64_t target = static_cast<int64_t>(seconds * m_Rate);
    const int32_t serial = m_Reader.GetSerial();

    // The last page at or before the target, by bisection over byte offsets.
    uint32_t lo = 0;
    uint32_t hi = m_Size;
    int64_t best = -1;
    int64_t bestGranule = 0;
    while (lo < hi)
    {
        // Granule positions rise through the stream, so the first positioned page after `mid`
        // tells which half to keep.
        const uint32_t mid = lo + (hi - lo) / 2;
        m_Reader.SeekTo(mid);
        if (!m_Reader.NextPositionedPage(serial))
        {
            // No positioned page of this stream starts from here on, so the search continues
            // below.
            hi = mid;
            continue;
        }
        const int64_t granule = ogg_page_granulepos(&m_Reader.GetPage());
        if (granule <= target)
        {
            if (best < 0 || granule > bestGranule)
            {
                best = mid;
                bestGranule = granule;
            }
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    if (best < 0)
        return false;

    // Decoding goes on from the page after the one found; its first packet only primes synthesis.
    m_EndOfStream = false;
    m_Reader.SeekTo(static_cast<uint32_t>(best));
    m_Reader.NextPositionedPage(serial);
    // Drops the samples and the overlap left from the old position.
    vorbis_synthesis_restart(&m_DspState);

    // With the target at frame 110250 and the page ending at 108000, 2250 frames remain, which is
    // 9000 bytes in stereo.
    uint64_t skipBytes = static_cast<uint64_t>(target - bestGranule) * GetChannels() * 2;
    while (skipBytes > 0)
    {
        // The step keeps a long skip within the 32-bit byte count that Decode() takes.
        const uint32_t step = static_cast<uint32_t>(std::min<uint64_t>(skipBytes, 1u << 20));
        const uint32_t skipped = Decode(nullptr, step);
        if (skipped == 0)
            return false;
        skipBytes -= std::min<uint64_t>(skipped, skipBytes);
    }
    return true;
}

double COggVorbisStream::GetDuration() const
{
    if (!m_Data || !m_SynthesisReady)
        return 0.0;
    const int32_t serial = m_Reader.GetSerial();
    COggPageReader reader(m_ChunkSize);
    reader.Open(m_Data, m_Size, serial);

    // Scan the tail for the stream's last page, stepping back while the scanned part holds none of its pages.
    uint32_t place = m_Size > m_ChunkSize ? m_Size - m_ChunkSize : 0;
    for (;;)
    {
        reader.SeekTo(place);
        bool found = false;
        int64_t granule = 0;
        while (reader.NextPositionedPage(serial))
        {
            found = true;
            granule = ogg_page_granulepos(&reader.GetPage());
            if (ogg_page_eos(&reader.GetPage()))
                break;
        }
        // The last granule position is the length in frames: 441000 at 44100 Hz is 10 seconds.
        if (found)
            return static_cast<double>(granule) / m_Rate;
        if (place == 0)
            return 0.0;
        // With 10000 bytes and chunks of 4096 the scans start at 5904, 1808 and 0, and each may
        // run to the end of the data.
        place = place > m_ChunkSize ? place - m_ChunkSize : 0;
    }
}

} // namespace vx::sound
