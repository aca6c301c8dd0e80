/*
 * Turns WebM data in memory into VP8 pictures, block by block. Open parses the data once into a
 * list of frame positions, times and key flags, then starts the decoder. Frames are later read
 * straight from the caller's data, which is not copied and has to stay valid until Close. The
 * cursor marks the current block while the decoder holds the state left by the last block fed to
 * it. DecodeAhead moves only the decoder, so Skip has to follow with its count before anything
 * else is decoded.
 */
#include "vx/graphics/WebMStream.h"

#include "vx/graphics/VXMkvReader.h"

#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <vpx/vp8dx.h>

#include <cmath>
#include <limits>

namespace vx::graphics
{

namespace
{

// Time codes beyond this are refused, so that sums of time codes and durations never overflow.
constexpr int64_t s_MaxTimecode = int64_t{1} << 52;

// A VP8 key frame (bit 0 of its first byte clear) states its picture size in the 14 low bits of the
// 16-bit fields at 6 and 8, after the frame tag and the start code.
constexpr uint64_t s_Vp8KeyFrameHeaderSize = 10;
constexpr uint64_t s_Vp8WidthOffset = 6;
constexpr uint64_t s_Vp8HeightOffset = 8;
constexpr uint16_t s_Vp8SideMask = 0x3FFF;

// A status other than kOkCompleted stops the parser, so Feed fails and Index rejects the whole
// stream.
webm::Status Refuse()
{
    return webm::Status(webm::Status::kInvalidElementValue);
}

// One parsing pass that records the first video track and the blocks that carry its frames.
class CBlockIndexBuilder final : public webm::Callback
{
public:
    CBlockIndexBuilder(uint64_t dataSize, std::vector<SWebMBlock>& blocks)
        : m_DataSize(dataSize), m_Blocks(blocks)
    {
    }

    // Every element must fit in the data: sizes beyond it are damage, and never reach an allocation.
    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        *action = webm::Action::kRead;
        // Without a size or position there is nothing to compare here; OnFrame checks the range of
        // each recorded frame itself.
        if (metadata.size == webm::kUnknownElementSize || metadata.position == webm::kUnknownElementPosition)
            return webm::Status(webm::Status::kOkCompleted);
        const uint64_t bodyStart = metadata.position + metadata.header_size;
        // Subtracting avoids a sum that could wrap. With 1000 bytes of data and a body at 990, a
        // size of 20 is more than the 10 left and is refused.
        if (bodyStart > m_DataSize || metadata.size > m_DataSize - bodyStart)
            return webm::Status(webm::Status::kElementOverflow);
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        m_TimecodeScale = info.timecode_scale.value();
        // Duration() divides by the scale, so zero cannot be let through.
        if (m_TimecodeScale == 0)
            return Refuse();
        const double duration = info.duration.value();
        // A value that fails these tests leaves m_Duration at 0, and Duration() then works out the
        // end from the blocks.
        if (info.duration.is_present() && std::isfinite(duration) && duration > 0 &&
            duration < static_cast<double>(s_MaxTimecode))
        {
            m_Duration = static_cast<int64_t>(duration);
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& track) override
    {
        // The first video track wins: once its number is set, later tracks are passed over.
        if (m_TrackNumber >= 0 || track.track_type.value() != webm::TrackType::kVideo)
            return webm::Status(webm::Status::kOkCompleted);
        const uint64_t number = track.track_number.value();
        // The number is kept signed because -1 means no track yet; a larger value would turn
        // negative.
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Refuse();
        m_TrackNumber = static_cast<int64_t>(number);
        m_Width = track.video.value().pixel_width.value();
        m_Height = track.video.value().pixel_height.value();
        m_CodecId = track.codec_id.value();
        m_DefaultDuration = track.default_duration.value();
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        *action = webm::Action::kRead;
        if (cluster.timecode.value() > static_cast<uint64_t>(s_MaxTimecode))
            return Refuse();
        m_ClusterTimecode = static_cast<int64_t>(cluster.timecode.value());
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        return BeginBlock(block, block.is_key_frame, action);
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block,
                              webm::Action* action) override
    {
        // A grouped block is a key frame unless it references another; that is known at the group's end.
        return BeginBlock(block, true, action);
    }

    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override
    {
        // m_Filling shows that the last entry belongs to this group. For a skipped block of
        // another track it is false, and the entry before keeps its flag.
        if (m_Filling)
            m_Blocks.back().m_Key = group.references.empty();
        m_Filling = false;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockEnd(const webm::ElementMetadata&, const webm::SimpleBlock&) override
    {
        m_Filling = false;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader,
                         std::uint64_t* bytesRemaining) override
    {
        // A block may carry several frames; only the first is recorded.
        if (m_Filling && !m_HasFrame)
        {
            // The size is stored in 32 bits, so a larger one is refused rather than cut short.
            if (metadata.position > m_DataSize || metadata.size > m_DataSize - metadata.position ||
                metadata.size > std::numeric_limits<uint32_t>::max())
                return webm::Status(webm::Status::kElementOverflow);
            m_Blocks.back().m_FramePosition = metadata.position;
            m_Blocks.back().m_FrameSize = static_cast<uint32_t>(metadata.size);
            m_HasFrame = true;
        }
        // The base class skips the frame's bytes, which moves the reader on to the next element.
        return webm::Callback::OnFrame(metadata, reader, bytesRemaining);
    }

    int64_t TrackNumber() const { return m_TrackNumber; }
    uint64_t Width() const { return m_Width; }
    uint64_t Height() const { return m_Height; }
    const std::string& CodecId() const { return m_CodecId; }
    uint64_t TimecodeScale() const { return m_TimecodeScale; }

    // The segment's duration in time-code units. A missing, empty or too short Duration element is replaced
    // by the end of the last block: its DefaultDuration, or else the gap before it.
    int64_t Duration() const
    {
        // Needs at least one block; Index checks for that before it calls here.
        const int64_t last = m_Blocks.back().m_Timecode;
        if (m_Duration >= last && m_Duration > 0)
            return m_Duration;
        // DefaultDuration is in nanoseconds and the scale in nanoseconds per unit: 33333333 /
        // 1000000 gives 33 units.
        if (m_DefaultDuration > 0)
            return last + static_cast<int64_t>(
                              std::min<uint64_t>(m_DefaultDuration / m_TimecodeScale, s_MaxTimecode));
        // Blocks at 0, 40 and 80 end at 80 + 40 = 120.
        if (m_Blocks.size() >= 2)
            return last + (last - m_Blocks[m_Blocks.size() - 2].m_Timecode);
        // A single block ends at its own time code and so lasts 0.
        return last;
    }

private:
    webm::Status BeginBlock(const webm::Block& block, bool key, webm::Action* action)
    {
        *action = webm::Action::kRead;
        // Cleared first, so that the frames of a block skipped below are not written into the
        // entry before it.
        m_Filling = false;
        if (m_TrackNumber < 0 || block.track_number != static_cast<uint64_t>(m_TrackNumber) ||
            block.num_frames < 1)
            return webm::Status(webm::Status::kOkCompleted);
        // A block's time code is a signed 16-bit offset from its cluster, so the sum can be
        // negative but cannot overflow.
        const int64_t timecode = m_ClusterTimecode + block.timecode;
        // Time only moves forward in the streams the players follow.
        if (timecode < 0 || (!m_Blocks.empty() && timecode < m_Blocks.back().m_Timecode))
            return Refuse();
        // Position and size stay 0 until OnFrame fills them in.
        m_Blocks.push_back({timecode, 0, 0, key});
        m_Filling = true;
        m_HasFrame = false;
        return webm::Status(webm::Status::kOkCompleted);
    }

    const uint64_t m_DataSize;
    std::vector<SWebMBlock>& m_Blocks;
    // Nanoseconds per time-code unit; the default makes one unit a millisecond.
    uint64_t m_TimecodeScale = 1000000;
    int64_t m_Duration = 0;
    int64_t m_TrackNumber = -1;
    uint64_t m_Width = 0;
    uint64_t m_Height = 0;
    std::string m_CodecId;
    uint64_t m_DefaultDuration = 0;
    int64_t m_ClusterTimecode = 0;
    // True from the start of a recorded block to its end, while m_Blocks.back() may still be
    // changed.
    bool m_Filling = false;
    bool m_HasFrame = false;
};

} // namespace

CWebMStream::~CWebMStream()
{
    Close();
}

bool CWebMStream::Open(const uint8_t* data, uint64_t size)
{
    Close();
    if (!data || size == 0)
        return false;
    if (!Index(data, size))
    {
        // Also drops the blocks gathered before the parse failed.
        Close();
        return false;
    }
    m_Data = data;
    // The cursor keeps a pointer to m_Blocks and does not copy the list, so the two have to live
    // together.
    m_Cursor = WebMBlockCursor(m_Blocks, m_Duration);
    if (vpx_codec_dec_init(&m_Decoder, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
    {
        Close();
        return false;
    }
    // Set only after the decoder has started, because Close destroys the decoder when this is
    // true.
    m_Open = true;
    return true;
}

bool CWebMStream::Index(const uint8_t* data, uint64_t size)
{
    VXMkvReader reader(data, size);
    CBlockIndexBuilder builder(size, m_Blocks);
    webm::WebmParser parser;
    if (parser.Feed(&builder, &reader).code != webm::Status::kOkCompleted || m_Blocks.empty())
        return false;
    if (builder.Width() == 0 || builder.Width() > s_MaxSide || builder.Height() == 0 ||
        builder.Height() > s_MaxSide)
        return false;
    m_TrackNumber = builder.TrackNumber();
    m_Width = static_cast<int64_t>(builder.Width());
    m_Height = static_cast<int64_t>(builder.Height());
    m_CodecId = builder.CodecId();
    m_TimecodeScale = builder.TimecodeScale();
    m_Duration = builder.Duration();
    return true;
}

// Tells whether a frame may go to the decoder. Frames other than key frames state no size and
// pass. A key frame needs its full 10-byte header and sides within the track's; the mask drops the
// two scaling bits, so 0x4280 reads as 0x0280, or 640.
bool CWebMStream::FitsTrack(const misc::CByteView& frame) const
{
    if ((frame.U8(0) & 1) != 0)
        return true;
    return frame.Contains(0, s_Vp8KeyFrameHeaderSize) &&
           (frame.U16(s_Vp8WidthOffset) & s_Vp8SideMask) <= m_Width &&
           (frame.U16(s_Vp8HeightOffset) & s_Vp8SideMask) <= m_Height;
}

void CWebMStream::Decode(const SWebMBlock& block)
{
    // The old image belongs to the decoder and does not outlast the next decode. Null also tells
    // callers that this block has given no picture so far.
    m_LastImage = nullptr;
    ++m_DecodeCount;
    // A block the decoder refuses simply has no picture. The decoder sizes its picture buffers from each
    // key frame, so a key frame larger than the track's picture is refused first: memory stays within the
    // track's picture whatever a damaged frame states.
    const misc::CByteView frame(m_Data + block.m_FramePosition, block.m_FrameSize);
    if (FitsTrack(frame))
        vpx_codec_decode(&m_Decoder, frame.Data(), block.m_FrameSize, nullptr, 0);
}

void CWebMStream::DecodeCurrent()
{
    if (const SWebMBlock* block = m_Cursor.GetCurrent())
        Decode(*block);
}

void CWebMStream::DecodeNext()
{
    if (const SWebMBlock* block = m_Cursor.NextBlock())
        Decode(*block);
}

// Decodes up to and including the next block that lasts longer than 0, then puts the cursor back
// and returns the number of blocks decoded. With blocks at 40, 40 and 80 ahead, the first lasts 0,
// so both blocks at 40 are decoded and the count is 2. At the end of the stream the count is 0.
uint32_t CWebMStream::DecodeAhead()
{
    uint32_t count = 0;
    m_Cursor.PushPosition();
    while (const SWebMBlock* block = m_Cursor.NextBlock())
    {
        Decode(*block);
        ++count;
        if (m_Cursor.GetDuration() != 0)
            break;
    }
    m_Cursor.PopPosition();
    return count;
}

void CWebMStream::Skip(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        m_Cursor.NextBlock();
}

// Moves to the block showing the given time and decodes what its picture depends on. With the
// decoder at 80, blocks 40 apart and no later key frame, a seek to 160 gives a run of three from
// 80; the block at 80 is stepped over, and 120 and 160 are decoded.
void CWebMStream::Seek(uint32_t time)
{
    if (!m_Open || time > m_Duration)
        return;
    // Takes the cursor's block as the one last decoded, so the count of a DecodeAhead has to be
    // skipped first. Stored time codes are not negative, so -1 matches none.
    const int64_t decoded = m_Cursor.GetCurrent() ? m_Cursor.GetTimecode() : -1;
    bool run = false;
    uint32_t runLength = 0;
    if (!m_Cursor.SeekTo(time, decoded, run, runLength))
        return;
    // A run that starts at the decoder's own picture steps over it.
    if (m_Cursor.GetTimecode() != decoded)
        DecodeCurrent();
    for (uint32_t i = 1; i < runLength; ++i)
        DecodeNext();
}

void CWebMStream::PeekNext(int64_t& timecode, int64_t& duration) const
{
    m_Cursor.PeekNext(timecode, duration);
}

// When the next block lasts 0, gives the times of the block after it, the picture that DecodeAhead
// goes on to. The cursor is moved for the second look and then restored.
void CWebMStream::PeekNextNonZero(int64_t& timecode, int64_t& duration)
{
    m_Cursor.PeekNext(timecode, duration);
    if (duration != 0)
        return;
    m_Cursor.PushPosition();
    m_Cursor.NextBlock();
    m_Cursor.PeekNext(timecode, duration);
    m_Cursor.PopPosition();
}

void CWebMStream::GetCurrentTimes(int64_t& timecode, int64_t& duration) const
{
    timecode = m_Cursor.GetTimecode();
    duration = m_Cursor.GetDuration();
}

// A new iterator asks for the first picture of the last decode. The image stays the decoder's own
// and is good only until the next decode, so callers convert it at once.
const vpx_image_t* CWebMStream::GetImage()
{
    vpx_codec_iter_t iterator = nullptr;
    const vpx_image_t* image = vpx_codec_get_frame(&m_Decoder, &iterator);
    if (image)
        m_LastImage = image;
    return image;
}

// Works on a stream that is not open as well: Open calls it first and again on failure, and the
// destructor calls it last.
void CWebMStream::Close()
{
    if (m_Open)
        vpx_codec_destroy(&m_Decoder);
    m_Open = false;
    m_Blocks.clear();
    // A fresh cursor drops any entry or saved position that pointed into the cleared list.
    m_Cursor = WebMBlockCursor(m_Blocks, 0);
    m_Data = nullptr;
    m_TrackNumber = -1;
    m_Duration = 0;
    m_Width = 0;
    m_Height = 0;
    m_CodecId.clear();
    m_TimecodeScale = 0;
    m_DecodeCount = 0;
    m_LastImage = nullptr;
}

} // namespace vx::graphics
