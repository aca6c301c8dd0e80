/*
 * Encodes float samples to an Ogg Vorbis stream held in memory. A session object owns the library
 * states: Start sets them up and queues the three headers, Write feeds the samples in blocks, and
 * Drain moves finished packets into pages that Append adds to the byte vector. The calls must run
 * in that order, once per session, and TakeBytes comes last. When Start fails, nothing else is
 * called and the result is empty.
 */
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace vx::tools::sound
{
namespace
{

constexpr size_t s_BlockFrames = 1024;

// The library states of one encoding run, released in reverse order of their set-up.
class CVorbisSession
{
public:
    // These two are set up here, not in Start, so the destructor can clear them even when Start
    // fails early.
    CVorbisSession()
    {
        vorbis_info_init(&m_Info);
        vorbis_comment_init(&m_Comment);
    }
    ~CVorbisSession()
    {
        // The flags tell how far Start got, so that only states it has set up are cleared.
        if (m_StreamReady)
            ogg_stream_clear(&m_Stream);
        if (m_DspReady)
        {
            vorbis_block_clear(&m_Block);
            vorbis_dsp_clear(&m_Dsp);
        }
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
    }
    // The library states point at one another and own memory, so a copy would free it twice.
    CVorbisSession(const CVorbisSession&) = delete;
    CVorbisSession& operator=(const CVorbisSession&) = delete;

    bool Start(const SPcm& pcm, const SOggEncoding& encoding, const HeaderEdit& edit, std::string& error)
    {
        if (vorbis_encode_init_vbr(&m_Info, pcm.channels, pcm.rate, encoding.quality) != 0)
        {
            error = "the encoder refuses " + std::to_string(pcm.channels) + " channels at " +
                    std::to_string(pcm.rate) + " Hz";
            return false;
        }
        vorbis_comment_add_tag(&m_Comment, "TITLE", encoding.title.c_str());
        // The analysis state is built from m_Info, so this has to follow the encoder set-up above.
        vorbis_analysis_init(&m_Dsp, &m_Info);
        vorbis_block_init(&m_Dsp, &m_Block);
        m_DspReady = true;
        ogg_stream_init(&m_Stream, encoding.serial);
        m_StreamReady = true;

        ogg_packet headers[3];
        vorbis_analysis_headerout(&m_Dsp, &m_Comment, &headers[0], &headers[1], &headers[2]);
        for (int index = 0; index < 3; ++index)
        {
            // A copy lets the edit change the packet's length as well as its content. It may go at
            // the end of the pass, since ogg_stream_packetin copies the bytes.
            std::vector<uint8_t> bytes(headers[index].packet, headers[index].packet + headers[index].bytes);
            if (edit)
                edit(index, bytes);
            ogg_packet packet = headers[index];
            packet.packet = bytes.data();
            packet.bytes = static_cast<long>(bytes.size());
            ogg_stream_packetin(&m_Stream, &packet);
        }
        // Audio starts on a page of its own.
        ogg_page page;
        // Flushing forces out a page that is not yet full, where ogg_stream_pageout would wait for
        // more data.
        while (ogg_stream_flush(&m_Stream, &page) != 0)
            Append(page);
        return true;
    }

    void Write(const SPcm& pcm)
    {
        const size_t frames = pcm.Frames();
        for (size_t start = 0; start < frames; start += s_BlockFrames)
        {
            // The last block may be short: 2500 frames go in as 1024, 1024 and 452.
            const size_t count = std::min(s_BlockFrames, frames - start);
            float** buffer = vorbis_analysis_buffer(&m_Dsp, static_cast<int>(count));
            for (int channel = 0; channel < pcm.channels; ++channel)
            {
                for (size_t frame = 0; frame < count; ++frame)
                    buffer[channel][frame] = pcm.At(start + frame, channel);
            }
            vorbis_analysis_wrote(&m_Dsp, static_cast<int>(count));
            Drain();
        }
        // A count of zero tells the library that the input has ended. Without it the last packet
        // would not be marked as the end of the stream, and Drain would not flush the final page.
        vorbis_analysis_wrote(&m_Dsp, 0);
        Drain();
    }

    std::vector<uint8_t> TakeBytes() { return std::move(m_Bytes); }

private:
    void Drain()
    {
        // One block of input can yield no analysis block or several, as the library holds samples
        // back until it has enough, so this loops until none is ready.
        while (vorbis_analysis_blockout(&m_Dsp, &m_Block) == 1)
        {
            vorbis_analysis(&m_Block, nullptr);
            vorbis_bitrate_addblock(&m_Block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_Dsp, &packet) != 0)
            {
                ogg_stream_packetin(&m_Stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_Stream, &page) != 0)
                    Append(page);
            }
        }
        ogg_page page;
        // True once the last packet is in; the rest then goes out even if it does not fill a page.
        if (ogg_stream_eos(&m_Stream))
        {
            while (ogg_stream_flush(&m_Stream, &page) != 0)
                Append(page);
        }
    }

    void Append(const ogg_page& page)
    {
        // The page only points into the stream's own buffers, so its bytes are copied before the
        // next library call.
        m_Bytes.insert(m_Bytes.end(), page.header, page.header + page.header_len);
        m_Bytes.insert(m_Bytes.end(), page.body, page.body + page.body_len);
    }

    vorbis_info m_Info{};
    vorbis_comment m_Comment{};
    vorbis_dsp_state m_Dsp{};
    vorbis_block m_Block{};
    ogg_stream_state m_Stream{};
    bool m_DspReady = false;
    bool m_StreamReady = false;
    std::vector<uint8_t> m_Bytes;
};

} // namespace

std::vector<uint8_t> EncodeOggVorbis(const SPcm& pcm, const SOggEncoding& encoding, std::string& error,
                                     const HeaderEdit& edit)
{
    CVorbisSession session;
    if (!session.Start(pcm, encoding, edit, error))
        return {};
    session.Write(pcm);
    return session.TakeBytes();
}

} // namespace vx::tools::sound
