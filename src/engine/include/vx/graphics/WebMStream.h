#pragma once

#include "vx/graphics/WebMBlockCursor.h"
#include "vx/misc/ByteView.h"

#include <vpx/vpx_decoder.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vx::graphics
{

// One WebM file in memory as a sequence of decoded VP8 pictures. The first video track is indexed once when
// the stream opens; frames are decoded in place from the caller's bytes, which must outlive the stream.
// Times are the stream's time codes, used as milliseconds.
class CWebMStream
{
public:
    CWebMStream() = default;
    ~CWebMStream();
    CWebMStream(const CWebMStream&) = delete;
    CWebMStream& operator=(const CWebMStream&) = delete;

    // False for no data, a damaged or truncated file, no video block or an unusable picture size.
    bool Open(const uint8_t* data, uint64_t size);
    void Close();

    void DecodeCurrent();
    void DecodeNext();
    // Decodes the following blocks up to and including the first one of non-zero duration, and puts the
    // cursor back: the decoder is then ahead of the cursor by the returned count. Safe on a worker thread
    // while nothing else touches the stream.
    uint32_t DecodeAhead();
    // Moves the cursor over count blocks without decoding, bringing it level with the decoder.
    void Skip(uint32_t count);
    // Decodes what is needed to show time, from the nearest key frame or the picture already held.
    void Seek(uint32_t time);

    void PeekNext(int64_t& timecode, int64_t& duration) const;
    // As PeekNext, looking one block further when the next block lasts 0.
    void PeekNextNonZero(int64_t& timecode, int64_t& duration);
    void GetCurrentTimes(int64_t& timecode, int64_t& duration) const;

    // The decoder's picture of the last decode, handed out once; null when it gave none.
    const vpx_image_t* GetImage();
    // The picture last handed out by GetImage, valid until the next decode.
    const vpx_image_t* GetLastImage() const { return m_LastImage; }

    bool IsOpen() const { return m_Open; }
    int64_t GetDuration() const { return m_Duration; }
    int64_t GetWidth() const { return m_Width; }
    int64_t GetHeight() const { return m_Height; }
    int64_t GetTrackNumber() const { return m_TrackNumber; }
    const std::string& GetCodecId() const { return m_CodecId; }
    uint64_t GetTimecodeScale() const { return m_TimecodeScale; }
    // Blocks decoded since the stream opened, those refused for their picture size included.
    uint64_t GetDecodeCount() const { return m_DecodeCount; }
    // Blocks of the followed track, as indexed when the stream opened.
    size_t GetBlockCount() const { return m_Blocks.size(); }

    // Largest picture side a stream may declare: picture buffers are sized from it.
    static constexpr int64_t s_MaxSide = 16384;

private:
    bool Index(const uint8_t* data, uint64_t size);
    // False for a key frame wider or higher than the track's picture, or too short to state its size.
    bool FitsTrack(const misc::CByteView& frame) const;
    void Decode(const SWebMBlock& block);

    const uint8_t* m_Data = nullptr;
    vpx_codec_ctx_t m_Decoder{};
    bool m_Open = false;
    std::vector<SWebMBlock> m_Blocks;
    WebMBlockCursor m_Cursor{m_Blocks, 0};
    int64_t m_TrackNumber = -1;
    int64_t m_Duration = 0;
    int64_t m_Width = 0;
    int64_t m_Height = 0;
    std::string m_CodecId;
    uint64_t m_TimecodeScale = 0;
    uint64_t m_DecodeCount = 0;
    const vpx_image_t* m_LastImage = nullptr;
};

} // namespace vx::graphics
