#pragma once

#include "vx/sound/OggPageReader.h"

#include <vorbis/codec.h>

#include <cstdint>

namespace vx::sound
{

// One Ogg Vorbis sound held whole in memory, decoded on demand into interleaved signed 16-bit PCM. The
// first logical stream that starts with a Vorbis identification header is played; pages of any other
// serial number are passed over. Only mono and stereo streams open. The owner hands over the data
// before Open and takes it back before Close; it must stay valid in between.
class COggVorbisStream
{
public:
    COggVorbisStream() = default;
    ~COggVorbisStream();
    COggVorbisStream(const COggVorbisStream&) = delete;
    COggVorbisStream& operator=(const COggVorbisStream&) = delete;

    void SetData(const void* data, uint32_t size);
    void ClearData() { SetData(nullptr, 0); }
    // The stream is in use while it holds data.
    bool HasData() const { return m_Data != nullptr; }

    // Reads the three header packets and prepares synthesis; on any failure the data is dropped.
    bool Open();
    void Close();

    // Writes at most `bytes` of PCM and returns the bytes written (even); 0 once the stream has ended.
    // A null out decodes and counts without writing.
    uint32_t Decode(int16_t* out, uint32_t bytes);
    // Continues decoding at the position; false below 1 ms, when no page lies at or before it, or when the
    // data ends before it.
    bool Seek(double seconds);
    // Seconds, from the last page of the open logical stream; 0.0 for data without one.
    double GetDuration() const;

    bool IsAtEnd() const { return m_EndOfStream; }
    int32_t GetRate() const { return m_Rate; }
    bool IsStereo() const { return m_Stereo; }
    int GetChannels() const { return m_Stereo ? 2 : 1; }
    // The channels of the last identification header read, also when the stream was refused for them.
    int GetHeaderChannels() const { return m_HeaderChannels; }

private:
    bool NextPacket(ogg_packet& packet);
    bool ReadHeaders();
    // Takes the next packet into synthesis; false when the data holds no more.
    bool SynthesizeNext();

    COggPageReader m_Reader;
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    const uint32_t m_ChunkSize = 8192;
    bool m_EndOfStream = false;
    bool m_SynthesisReady = false;
    vorbis_info m_Info{};
    vorbis_comment m_Comment{};
    vorbis_dsp_state m_DspState{};
    vorbis_block m_Block{};
    int32_t m_Rate = 0;
    bool m_Stereo = false;
    int m_HeaderChannels = 0;
};

} // namespace vx::sound
