/*
 * Checks the reader that finds the video track in a WebM file held in memory, steps or seeks
 * through its blocks and decodes them. One encoded clip of 12 frames is written into containers of
 * different layouts; pictures decoded from the frames in plain order serve as the reference. The
 * stream has a cursor, the current block with its time and duration, and a decoder that
 * DecodeAhead can run past the cursor until Skip catches up. The decode count shows how much work
 * a seek did. The last tests feed truncated and damaged files and bound the memory used.
 */
#include "vx/graphics/WebMStream.h"

#include "support/HeapWatch.h"
#include "support/TestVideo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vx::graphics
{
namespace
{

using tools::art::SWebmFrame;
using tools::art::SWebmLayout;

// 12 frames 40 ms apart, key frames at 0, 4 and 8.
const std::vector<SWebmFrame>& Frames()
{
    static const std::vector<SWebmFrame> frames = test::EncodeClip({});
    return frames;
}

// Decoded straight from the encoded frames without a container or CWebMStream, so the index is the
// frame number.
const std::vector<tools::art::SI420Picture>& Pictures()
{
    static const std::vector<tools::art::SI420Picture> pictures = test::DecodeSequentially(Frames());
    return pictures;
}

// The duration is 12 × 40 ms, so the last block, at 440, lasts 40 like the rest.
SWebmLayout Layout()
{
    SWebmLayout layout;
    layout.width = 64;
    layout.height = 48;
    layout.duration = 480;
    return layout;
}

// Compares all three planes of the stream's present image. That image may be ahead of the cursor,
// so check the times separately with ExpectCurrent.
void ExpectPicture(CWebMStream& stream, size_t frame)
{
    const vpx_image_t* image = stream.GetImage();
    ASSERT_NE(image, nullptr);
    const tools::art::SI420Picture picture = test::CopyPicture(*image);
    EXPECT_EQ(picture.y, Pictures()[frame].y) << "frame " << frame;
    EXPECT_EQ(picture.u, Pictures()[frame].u) << "frame " << frame;
    EXPECT_EQ(picture.v, Pictures()[frame].v) << "frame " << frame;
}

void ExpectCurrent(const CWebMStream& stream, int64_t timecode, int64_t duration)
{
    // Starting from -1 makes a call that leaves its outputs alone fail. An expected pair of 0 and
    // 0 means that there is no current block.
    int64_t currentTimecode = -1;
    int64_t currentDuration = -1;
    stream.GetCurrentTimes(currentTimecode, currentDuration);
    EXPECT_EQ(currentTimecode, timecode);
    EXPECT_EQ(currentDuration, duration);
}

// The container can store a frame in a SimpleBlock or inside a BlockGroup, and an audio track may
// come first. All the layout tests run on the four combinations and must give the same results.
struct SLayoutCase
{
    const char* name;
    bool blockGroups;
    bool leadingAudioTrack;
};

// Found by the test library through its name, so that a failure prints the layout's name instead
// of raw bytes.
void PrintTo(const SLayoutCase& layout, std::ostream* out)
{
    *out << layout.name;
}

class webmStreamLayoutTest : public testing::TestWithParam<SLayoutCase>
{
protected:
    void SetUp() override
    {
        SWebmLayout layout = Layout();
        layout.blockGroups = GetParam().blockGroups;
        layout.leadingAudioTrack = GetParam().leadingAudioTrack;
        m_Bytes = tools::art::WriteWebm(layout, Frames());
        ASSERT_TRUE(m_Stream.Open(m_Bytes.data(), m_Bytes.size()));
    }

    // The frame is included: DecodeUpTo(3) decodes four frames, 0 to 3. The image of the last one
    // is fetched here as well.
    void DecodeUpTo(size_t frame)
    {
        for (size_t i = 0; i <= frame; ++i)
            m_Stream.DecodeNext();
        (void)m_Stream.GetImage();
    }

    // The stream is opened on this buffer, so the buffer is declared first and destroyed last.
    std::vector<uint8_t> m_Bytes;
    CWebMStream m_Stream;
};

TEST_P(webmStreamLayoutTest, OpensTheVideoTrack)
{
    EXPECT_EQ(m_Stream.GetWidth(), 64);
    EXPECT_EQ(m_Stream.GetHeight(), 48);
    EXPECT_EQ(m_Stream.GetDuration(), 480);
    EXPECT_EQ(m_Stream.GetCodecId(), "V_VP8");
    // The number comes from the file, not from a count of video tracks: behind an audio track the
    // video is track 2.
    EXPECT_EQ(m_Stream.GetTrackNumber(), GetParam().leadingAudioTrack ? 2 : 1);
}

TEST_P(webmStreamLayoutTest, DecodeNextRunsThroughEveryFrameToTheEnd)
{
    for (size_t i = 0; i < Frames().size(); ++i)
    {
        m_Stream.DecodeNext();
        ExpectCurrent(m_Stream, static_cast<int64_t>(i) * 40, 40);
        ExpectPicture(m_Stream, i);
        EXPECT_EQ(m_Stream.GetDecodeCount(), i + 1);
    }
    // A thirteenth step decodes nothing and leaves no current block.
    m_Stream.DecodeNext();
    EXPECT_EQ(m_Stream.GetDecodeCount(), Frames().size());
    ExpectCurrent(m_Stream, 0, 0);
}

// The decodes column pins the cost of a seek as well as its result, so a seek that lands rightly
// after needless decoding fails.
struct SSeekCase
{
    const char* name;
    size_t from; // frame decoded before the seek
    uint32_t time;
    size_t shown; // frame current after the seek
    uint64_t decodes;
};

TEST_P(webmStreamLayoutTest, SeekDecodesFromTheBestStartingPoint)
{
    // With key frames at 0, 4 and 8, going from 1 to 220 ms restarts at 4 and decodes 4 and 5,
    // where reading on would take four. Going from 1 to 130 ms reads on through 2 and 3. From 5 to
    // 420 ms five decodes are expected, 6 to 10 in order, with no jump to key frame 8.
    const SSeekCase cases[] = {
        {"back onto a key frame", 6, 160, 4, 1},
        {"back to a frame after a key", 10, 200, 5, 2},
        {"forward inside the group", 1, 130, 3, 2},
        {"forward across a key frame", 1, 220, 5, 2},
        {"forward past the last key frame", 5, 420, 10, 5},
        {"before the first decode", 0, 0, 0, 0},
    };
    for (const SSeekCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opening again puts the stream back at its start, so the cases don't depend on each
        // other.
        ASSERT_TRUE(m_Stream.Open(m_Bytes.data(), m_Bytes.size()));
        DecodeUpTo(c.from);
        const uint64_t before = m_Stream.GetDecodeCount();
        m_Stream.Seek(c.time);
        EXPECT_EQ(m_Stream.GetDecodeCount() - before, c.decodes);
        ExpectCurrent(m_Stream, static_cast<int64_t>(c.shown) * 40, 40);
        // A seek that decodes nothing brings no new image, and DecodeUpTo has already fetched the
        // old one.
        if (c.decodes > 0)
            ExpectPicture(m_Stream, c.shown);
    }
}

TEST_P(webmStreamLayoutTest, SeekToAFreshStreamDecodesFromTheFirstKeyFrame)
{
    // 90 ms lies in frame 2, which covers 80 to 120. Frames 0 and 1 must be decoded first because
    // frame 2 builds on them.
    m_Stream.Seek(90);
    EXPECT_EQ(m_Stream.GetDecodeCount(), 3u);
    ExpectCurrent(m_Stream, 80, 40);
    ExpectPicture(m_Stream, 2);
}

TEST_P(webmStreamLayoutTest, SeekInsideTheCurrentBlockOrToTheDurationDecodesNothing)
{
    // Frame 3 covers 120 up to but not including 160, so 120 and 159 are already there. The
    // duration, 480, and anything beyond it leave the cursor where it is.
    for (const uint32_t time : {120u, 159u, 480u, 5000u})
    {
        SCOPED_TRACE(time);
        ASSERT_TRUE(m_Stream.Open(m_Bytes.data(), m_Bytes.size()));
        DecodeUpTo(3);
        m_Stream.Seek(time);
        EXPECT_EQ(m_Stream.GetDecodeCount(), 4u);
        ExpectCurrent(m_Stream, 120, 40);
    }
}

TEST_P(webmStreamLayoutTest, DecodeAheadLeavesTheCursorAndSkipCatchesUp)
{
    DecodeUpTo(2);
    // The result is the number of blocks decoded. The image is now frame 3 while the current block
    // is still frame 2, at 80 ms.
    EXPECT_EQ(m_Stream.DecodeAhead(), 1u);
    ExpectCurrent(m_Stream, 80, 40);
    ExpectPicture(m_Stream, 3);
    // Skip moves the cursor over what was decoded ahead. Its argument has to be the number
    // DecodeAhead returned, or times and picture drift apart.
    m_Stream.Skip(1);
    ExpectCurrent(m_Stream, 120, 40);
}

// The names become part of the test names, so they may hold letters, digits and underscores but no
// spaces.
INSTANTIATE_TEST_SUITE_P(Layouts, webmStreamLayoutTest,
                         testing::Values(SLayoutCase{"SimpleBlocks", false, false},
                                         SLayoutCase{"BlockGroups", true, false},
                                         SLayoutCase{"SimpleBlocksAfterAudio", false, true},
                                         SLayoutCase{"BlockGroupsAfterAudio", true, true}),
                         [](const testing::TestParamInfo<SLayoutCase>& info) { return info.param.name; });

TEST(webmStreamTest, LastBlockAtTheDurationLastsZeroAndNothingFollowsIt)
{
    SWebmLayout layout = Layout();
    layout.duration = 440;
    const std::vector<uint8_t> bytes = tools::art::WriteWebm(layout, Frames());
    CWebMStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), bytes.size()));
    // Eleven steps make the block at 400 ms current, which leaves one block, at 440.
    for (int i = 0; i < 11; ++i)
        stream.DecodeNext();
    int64_t timecode = -1;
    int64_t duration = -1;
    stream.PeekNext(timecode, duration);
    EXPECT_EQ(timecode, 440);
    EXPECT_EQ(duration, 0);
    // That last block lasts 440 - 440 = 0, and no later one has a length, so the answer is 0 and
    // 0.
    stream.PeekNextNonZero(timecode, duration);
    EXPECT_EQ(timecode, 0);
    EXPECT_EQ(duration, 0);
}

TEST(webmStreamTest, RepeatedTimecodeIsLookedPastAndDecodedAhead)
{
    std::vector<SWebmFrame> frames = Frames();
    // The timecodes become 0, 40, 40, 120: the second block lasts 0 ms and the third 120 - 40 =
    // 80.
    frames[2].timecode = frames[1].timecode;
    const std::vector<uint8_t> bytes = tools::art::WriteWebm(Layout(), frames);
    CWebMStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), bytes.size()));
    stream.DecodeNext();

    int64_t timecode = -1;
    int64_t duration = -1;
    stream.PeekNext(timecode, duration);
    EXPECT_EQ(duration, 0);
    stream.PeekNextNonZero(timecode, duration);
    EXPECT_EQ(timecode, 40);
    EXPECT_EQ(duration, 80);

    // Both blocks at 40 ms are decoded. The first is never shown, but the second is predicted from
    // it. The cursor stays on block 0 until Skip(2).
    EXPECT_EQ(stream.DecodeAhead(), 2u);
    ExpectCurrent(stream, 0, 40);
    ExpectPicture(stream, 2);
    stream.Skip(2);
    ExpectCurrent(stream, 40, 80);
}

struct SDurationCase
{
    const char* name;
    std::optional<double> duration;
    std::optional<uint64_t> defaultDuration;
    size_t frames;
    int64_t expected;
};

TEST(webmStreamTest, DurationFallsBackToTheEndOfTheLastBlock)
{
    // The last block starts at 440. Without a usable Duration the gap before it is added, 440 + 40
    // = 480, or the DefaultDuration, which is in nanoseconds: 440 + 25 = 465. A Duration of 0, or
    // one that ends before the last block, counts as absent. A single block has no gap and gives
    // 0.
    const SDurationCase cases[] = {
        {"from the Duration element", 480, {}, 12, 480},
        {"absent: the last gap", {}, {}, 12, 480},
        {"absent: the DefaultDuration", {}, 25000000, 12, 465},
        {"zero", 0, {}, 12, 480},
        {"before the last block", 100, {}, 12, 480},
        {"one block", {}, {}, 1, 0},
    };
    for (const SDurationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SWebmLayout layout = Layout();
        layout.duration = c.duration;
        layout.defaultDuration = c.defaultDuration;
        const std::vector<SWebmFrame> frames(Frames().begin(), Frames().begin() + c.frames);
        const std::vector<uint8_t> bytes = tools::art::WriteWebm(layout, frames);
        CWebMStream stream;
        ASSERT_TRUE(stream.Open(bytes.data(), bytes.size()));
        EXPECT_EQ(stream.GetDuration(), c.expected);
    }
}

TEST(webmStreamTest, RefusesMissingAndDamagedData)
{
    CWebMStream stream;
    const std::vector<uint8_t> bytes = tools::art::WriteWebm(Layout(), Frames());
    EXPECT_FALSE(stream.Open(nullptr, 100));
    EXPECT_FALSE(stream.Open(bytes.data(), 0));
    const std::vector<uint8_t> garbage(4096, 0x5A);
    EXPECT_FALSE(stream.Open(garbage.data(), garbage.size()));

    SWebmLayout audioOnly = Layout();
    // Track type 2 is audio in the container format, so the file is well formed but has no video
    // track.
    audioOnly.videoTrackType = 2;
    const std::vector<uint8_t> noVideo = tools::art::WriteWebm(audioOnly, Frames());
    EXPECT_FALSE(stream.Open(noVideo.data(), noVideo.size()));
    EXPECT_FALSE(stream.IsOpen());
}

TEST(webmStreamTest, RefusesPictureSidesOfZeroOrAboveTheLimit)
{
    struct SSizeCase
    {
        uint32_t width, height;
        bool opens;
    };
    // The limit of 16384 is inclusive and holds for each side by itself.
    const SSizeCase cases[] = {
        {0, 48, false}, {64, 0, false}, {16385, 48, false}, {64, 16385, false}, {16384, 16384, true}};
    for (const SSizeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SWebmLayout layout = Layout();
        layout.width = c.width;
        layout.height = c.height;
        // The three payload bytes aren't a real frame. That the largest size still opens shows
        // that Open reads the container without decoding.
        const std::vector<uint8_t> bytes = tools::art::WriteWebm(layout, {{0, true, {1, 2, 3}}});
        CWebMStream stream;
        EXPECT_EQ(stream.Open(bytes.data(), bytes.size()), c.opens);
    }
}

TEST(webmStreamTest, RefusesEveryTruncatedFile)
{
    const std::vector<uint8_t> bytes = tools::art::WriteWebm(Layout(), Frames());
    CWebMStream stream;
    // Stops one byte short of the whole file; a length of 0 is covered by
    // RefusesMissingAndDamagedData.
    for (size_t size = 1; size < bytes.size(); ++size)
    {
        // An exact-size copy lets the sanitizer catch any read past the end.
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + size);
        ASSERT_FALSE(stream.Open(prefix.data(), prefix.size())) << size << " of " << bytes.size() << " bytes";
    }
}

// The first key frame of the 64 × 48 stream states 16383 × 16383: the decoder would take frame buffers of
// about 1.6 GB for it. It is refused; the next key frame shows again.
TEST(webmStreamTest, AKeyFrameLargerThanTheTrackIsRefusedWithinAFewMiB)
{
    if (!test::CHeapWatch::IsAvailable())
        GTEST_SKIP() << "heap use is read from the sanitizer runtime's allocation hooks";
    std::vector<uint8_t> bytes = tools::art::WriteWebm(Layout(), Frames());
    // A VP8 key frame has this start code, followed by two bytes for the width and two for the
    // height. The first match belongs to frame 0.
    const uint8_t startCode[] = {0x9D, 0x01, 0x2A};
    const auto code = std::search(bytes.begin(), bytes.end(), std::begin(startCode), std::end(startCode));
    ASSERT_LE(code + 7, bytes.end());
    // The low 14 bits of each pair are the size and the top two the scale, so four 0xFF bytes
    // state 0x3FFF = 16383 for both sides.
    std::fill(code + 3, code + 7, uint8_t(0xFF));

    const test::CHeapWatch heap;
    CWebMStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), bytes.size()));
    stream.DecodeNext();
    EXPECT_EQ(stream.GetImage(), nullptr);
    // 170 ms lies in frame 4, an undamaged key frame, so decoding recovers there without anything
    // from frame 0.
    stream.Seek(170);
    ExpectPicture(stream, 4);
    EXPECT_LT(heap.PeakBytes(), test::kFewMiB);
}

// Damaged copies of a 64 × 48 stream of a few KiB: whatever their blocks say, each step decodes at most one
// block, and opening and decoding take no more memory than a few MiB.
TEST(webmStreamTest, DamagedStreamsDecodeTheirOwnBlocksWithinAFewMiB)
{
    if (!test::CHeapWatch::IsAvailable())
        GTEST_SKIP() << "heap use is read from the sanitizer runtime's allocation hooks";
    const std::vector<uint8_t> bytes = tools::art::WriteWebm(Layout(), Frames());
    ASSERT_LT(bytes.size(), 16u << 10);
    // A fixed seed gives the same damage on each run, so the round number in a failure message is
    // enough to reproduce it.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round)
    {
        std::vector<uint8_t> damaged = bytes;
        // One to eight bytes are hit per round. The mask is 1 to 255, never 0, so each hit changes
        // the byte it lands on.
        for (int flip = 0; flip < 1 + round % 8; ++flip)
            damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        // Drawn before Open, so that every round takes its numbers from the generator whether or
        // not the copy opens.
        const uint32_t seekA = static_cast<uint32_t>(random() % 500);
        const uint32_t seekB = static_cast<uint32_t>(random() % 500);
        const test::CHeapWatch heap;
        CWebMStream stream;
        if (!stream.Open(damaged.data(), damaged.size()))
            continue;
        // Two steps more than the clip's 12 frames, to run past the end as well.
        for (uint64_t i = 1; i <= 14; ++i)
        {
            stream.DecodeNext();
            (void)stream.GetImage();
            // Damage may change how many blocks are found. The count must rise by one per step up
            // to that number and then stand still.
            ASSERT_EQ(stream.GetDecodeCount(), std::min<uint64_t>(i, stream.GetBlockCount())) << round;
        }
        stream.Seek(seekA);
        stream.Seek(seekB);
        (void)stream.DecodeAhead();
        stream.Close();
        EXPECT_LT(heap.PeakBytes(), test::kFewMiB) << round;
    }
}

} // namespace
} // namespace vx::graphics
