/*
 * Tests animated image descriptors along two ways in: animation XML through LoadAnimationData, and
 * binary records through FromRecord. Loading takes in the declaration and clears the validated
 * state; Validate then repairs unusable values, logs about them and settles frame rectangles and
 * the sequence total, so the tests load first and validate before they look at results. The record
 * tests write one content in the byte layouts of several generations and expect it to read back
 * equal. Log lines are counted by a capture opened just before the step under test.
 */
#include "vx/res/AnimImageAssetDescV3.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx::res
{
namespace
{

// Logged both for a frame size that cannot be used and for a strip with a single frame, so the
// tests for those two cases share it.
const std::string s_Incomplete = "Animated texture has incomplete declaration: \"anim\"";

// Lays frames side by side in steps of 32, so frame 3 starts at x 96. Without attributes a frame
// has no size of its own and takes the strip's frame size.
std::string Frames(int count, const char* attributes = "")
{
    std::string frames;
    for (int i = 0; i < count; ++i)
        frames += "<frame x=\"" + std::to_string(32 * i) + "\" " + attributes + "/>";
    return frames;
}

// Frame numbers cycle through 0 to 3, so four items play a four-frame strip once, and 256 items
// can be made without 256 frames.
std::string Items(int count, int delay)
{
    std::string items;
    for (int i = 0; i < count; ++i)
        items += "<frame number=\"" + std::to_string(i % 4) + "\" delay=\"" + std::to_string(delay) + "\"/>";
    return items;
}

// The picture is 128 by 32 and holds exactly four frames of 32 by 32, so the expected fractions
// below are x divided by 128. The limit tests, whose 64 frames run past the picture, load but do
// not validate.
std::string AnimationData(const std::string& frames, const std::string& sequence,
                          const char* frameSize = "width=\"32\" height=\"32\"")
{
    return test::XmlText("<AnimationData><image_size width=\"128\" height=\"32\"/><frames " +
                         std::string(frameSize) + ">" + frames + "</frames><sequence type=\"loop\">" +
                         sequence + "</sequence></AnimationData>");
}

// The expected log lines quote the id "anim", so the two must change together.
class AnimImageTest : public testing::Test
{
protected:
    CAnimImageAssetDescV3 desc{AssetTypeAnimatedImage3, IdString("anim"), IdString("p")};
};

// Frame 1 runs from 32 to 64 of 128, which gives 0.25 to 0.5 across and the full height. Four
// items of 50 give the total of 200.
TEST_F(AnimImageTest, AStripValidatesIntoFrameRectanglesAndATotal)
{
    ASSERT_TRUE(desc.LoadAnimationData(AnimationData(Frames(4), Items(4, 50))));
    test::CLogCapture log;
    desc.Validate({});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(desc.GetFrames().count, 4u);
    EXPECT_EQ(desc.GetFrames().rects[1], (CXmlAnimPartsV2::Rect{0.25f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(desc.GetFrames().initialFrameSize, CXmlSize(32, 32));
    EXPECT_EQ(desc.GetSequence().type, CXmlAnimSequence::Loop);
    EXPECT_EQ(desc.GetSequence().total, 200u);
    EXPECT_FALSE(desc.HasOwnFrameSizes());
    EXPECT_TRUE(desc.IsAnimationValidated());
}

// A width of 65535 spoils the pair: the height of 10 is replaced as well, so the result is 32 by
// 32 and not 32 by 10.
TEST_F(AnimImageTest, AnUnusableFrameSizeBecomes32With1Message)
{
    ASSERT_TRUE(
        desc.LoadAnimationData(AnimationData(Frames(2), Items(2, 10), "width=\"65535\" height=\"10\"")));
    test::CLogCapture log;
    desc.Validate({});
    EXPECT_EQ(log.Count("res", 3, s_Incomplete), 1u);
    EXPECT_EQ(desc.GetFrames().frameSize, CXmlSize(32, 32));
}

// Too few frames cost a log line and nothing more. The descriptor still counts as validated, so
// IsAnimationValidated is no proof of a complete declaration.
TEST_F(AnimImageTest, OneFrameIsIncompleteButValidates)
{
    ASSERT_TRUE(desc.LoadAnimationData(AnimationData(Frames(1), Items(2, 10))));
    test::CLogCapture log;
    desc.Validate({});
    EXPECT_EQ(log.Count("res", 3, s_Incomplete), 1u);
    EXPECT_TRUE(desc.IsAnimationValidated());
}

// A sequence whose delays add up to 0 has no running time, so validation gives it one of 100. The
// total for the two items is 100, not 200, and the first item carries the hundred.
TEST_F(AnimImageTest, ZeroDelaysGiveAHundred)
{
    ASSERT_TRUE(desc.LoadAnimationData(AnimationData(Frames(2), Items(2, 0))));
    test::CLogCapture log;
    desc.Validate({});
    EXPECT_EQ(log.Count("res", 3, "Animated texture has wrong animation time: \"anim\""), 1u);
    EXPECT_EQ(desc.GetSequence().total, 100u);
    EXPECT_EQ(desc.GetSequence().items[0].delay, 100);
}

// The first frame keeps its 16 by 8; the second declares no size and gets 32 by 32 from the strip.
// One frame with its own size is enough to set the flag.
TEST_F(AnimImageTest, FramesWithTheirOwnSizeKeepItAndSetTheFlag)
{
    const std::string frames = "<frame x=\"0\" width=\"16\" height=\"8\"/><frame x=\"32\"/>";
    ASSERT_TRUE(desc.LoadAnimationData(AnimationData(frames, Items(2, 10))));
    desc.Validate({});
    EXPECT_TRUE(desc.HasOwnFrameSizes());
    EXPECT_EQ(desc.GetFrames().frames[0].width, 16);
    EXPECT_EQ(desc.GetFrames().frames[1].width, 32);
    EXPECT_EQ(desc.GetFrames().frames[1].height, 32);
}

// Validate resolves the image id through the lookup it is given. The base has just its image size
// set, and both the image size and the logical size of the animation come out as 256 by 64.
TEST_F(AnimImageTest, TheBaseImageGivesItsSizes)
{
    CImageAssetDesc base(AssetTypeImage, IdString("sheet"), IdString("p"));
    base.SetImageSize(CXmlSize(256, 64));
    desc.OnDescAttribute("image", "sheet");
    desc.Validate([&](const IdString& id) { return id == IdString("sheet") ? &base : nullptr; });
    EXPECT_EQ(desc.GetImageSize(), CXmlSize(256, 64));
    EXPECT_EQ(desc.GetLogicalSize(), CXmlSize(256, 64));
}

TEST_F(AnimImageTest, ValidatingTwiceChangesNothing)
{
    ASSERT_TRUE(desc.LoadAnimationData(AnimationData(Frames(2), Items(2, 0))));
    desc.Validate({});
    // Opened after the first Validate, which logs about the zero delays, so it sees the second
    // pass alone.
    test::CLogCapture log;
    desc.Validate({});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(desc.GetSequence().total, 100u);
}

// Counts of frames and items at a limit or one past it. The message must be logged once when
// loading fails and not at all when it succeeds, so a passing case names the line that a limit set
// too low would bring.
struct LimitCase
{
    const char* name;
    int frames;
    int items;
    bool loads;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LimitCase.
void PrintTo(const LimitCase& c, std::ostream* out)
{
    *out << c.name;
}

// Uses WithParamInterface instead of TestWithParam because AnimImageTest already derives from
// testing::Test, and a second such base would be ambiguous.
class AnimImageLimitTest : public AnimImageTest, public testing::WithParamInterface<LimitCase>
{
};

// A refused load logs two lines: the limit that was passed and the general failure with the asset
// id.
TEST_P(AnimImageLimitTest, LoadsUpToTheLimits)
{
    test::CLogCapture log;
    EXPECT_EQ(desc.LoadAnimationData(AnimationData(Frames(GetParam().frames), Items(GetParam().items, 1))),
              GetParam().loads);
    EXPECT_EQ(log.Count("res", 3, GetParam().message), GetParam().loads ? 0u : 1u);
    EXPECT_EQ(log.Count("res", 3, "Can not load animation data for asset 'anim'."),
              GetParam().loads ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Limits, AnimImageLimitTest,
                         testing::Values(LimitCase{"SixtyFourFrames", 64, 2, true, "Too much frames, 64 max"},
                                         LimitCase{"SixtyFiveFrames", 65, 2, false,
                                                   "Too much frames, 64 max"},
                                         LimitCase{"TwoHundredFiftySixItems", 2, 256, true,
                                                   "Too much frames in the sequence, 256 max"},
                                         LimitCase{"TwoHundredFiftySevenItems", 2, 257, false,
                                                   "Too much frames in the sequence, 256 max"}),
                         [](const auto& info) { return std::string(info.param.name); });

// New data makes the old rectangles stale, so loading drops the validated state and the next
// Validate does its work again. Frame 2 spans 64 to 96 of 128, hence 0.5 to 0.75.
TEST_F(AnimImageTest, LoadingAnimationDataClearsTheValidation)
{
    ASSERT_TRUE(desc.LoadAnimationData(AnimationData(Frames(2), Items(2, 10))));
    desc.Validate({});
    ASSERT_TRUE(desc.LoadAnimationData(AnimationData(Frames(3), Items(3, 10))));
    EXPECT_FALSE(desc.IsAnimationValidated());
    desc.Validate({});
    EXPECT_EQ(desc.GetFrames().rects[2], (CXmlAnimPartsV2::Rect{0.5f, 0.0f, 0.75f, 1.0f}));
}

// Old generations, written as their classes laid them out in memory (slots hold pointer values).
enum class EGeneration
{
    // The values index the name, type and size tables below, so their order must match. The two V1
    // layouts share a type name and a record size, which leaves a reader nothing but the bytes to
    // tell them apart.
    V1LayoutA,
    V1LayoutB,
    V2,
    V3,
};

void PrintTo(EGeneration generation, std::ostream* os)
{
    static constexpr const char* s_Names[] = {"V1LayoutA", "V1LayoutB", "V2", "V3"};
    *os << s_Names[static_cast<int>(generation)];
}

// Writes the low byte first whatever the host's byte order. The caller must leave room for four
// bytes from the given offset, as nothing is checked here.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes the content in the current layout first and then copies its parts to where the chosen
// generation has them. Type name and record size follow the generation.
test::CFactoryRecord WriteGeneration(const CAnimImageAssetDescV3& content, EGeneration generation)
{
    std::vector<uint8_t> v3(CAnimImageAssetDescV3::RecordSize);
    content.WriteRecord(v3.data());
    const IdString* types[] = {&AssetTypeAnimatedImage, &AssetTypeAnimatedImage, &AssetTypeAnimatedImage2,
                               &AssetTypeAnimatedImage3};
    const size_t sizes[] = {CAnimImageAssetDescV3::RecordSizeV1, CAnimImageAssetDescV3::RecordSizeV1,
                            CAnimImageAssetDescV3::RecordSizeV2, CAnimImageAssetDescV3::RecordSize};
    const int index = static_cast<int>(generation);
    test::CFactoryRecord record(*types[index], "anim", "", sizes[index]);
    std::vector<uint8_t>& out = record.bytes;
    // Bytes 496 to 551 sit at the same place in all the layouts.
    std::copy_n(v3.begin() + 496, 552 - 496, out.begin() + 496);
    const uint8_t* frames = v3.data() + CAnimImageAssetDescV3::FramesOffset;
    const uint8_t* sequence = v3.data() + CAnimImageAssetDescV3::SequenceOffset;
    // Not zero, so it shows when read as content: where layout A expects the initial width and
    // height, a layout B record has 0x1234 and 0x0040, that is 4660 by 64.
    constexpr uint32_t slot = 0x00401234;
    switch (generation)
    {
    case EGeneration::V3:
        out = v3;
        return record;
    case EGeneration::V2:
        // V2 takes the frame and sequence blocks unchanged, packed one after the other from 552.
        std::copy_n(frames, CXmlAnimPartsV2::RecordSize, out.begin() + 552);
        std::copy_n(sequence, CXmlAnimSequence::RecordSize, out.begin() + 552 + CXmlAnimPartsV2::RecordSize);
        return record;
    default:
        break;
    }
    const bool layoutA = generation == EGeneration::V1LayoutA;
    for (uint32_t i = 0; i < CXmlAnimPartsV2::MaxFrames; ++i)
    {
        // A V1 frame is a slot and a position, 8 bytes in place of 16. The 64 entries run from 556
        // to 1068 and the 64 rectangles from there to 2092, where the frame size follows.
        Put32(out, 556 + 8 * i, slot);
        std::copy_n(frames + 4 + 16 * i + 4, 4, out.begin() + 556 + 8 * i + 4); // x, y
        std::copy_n(frames + 1028 + 16 * i, 16, out.begin() + 1068 + 16 * i);   // rectangle
    }
    std::copy_n(frames + CXmlAnimPartsV2::FrameSizeOffset, 8, out.begin() + 2092);
    // Layout A stores initial size, count, sequence; layout B stores count, sequence, initial
    // size. This moves the sequence by 8 bytes, from 2112 to 2104.
    const size_t initial = layoutA ? 2100 : 4164;
    const size_t count = layoutA ? 2108 : 2100;
    const size_t sequenceAt = layoutA ? 2112 : 2104;
    std::copy_n(frames + CXmlAnimPartsV2::InitialFrameSizeOffset, 8, out.begin() + initial);
    // Must come after the copy, which writes these four bytes too. The width and height in the
    // next four are kept.
    Put32(out, initial, slot);
    std::copy_n(frames + CXmlAnimPartsV2::CountOffset, 4, out.begin() + count);
    std::copy_n(sequence, CXmlAnimSequence::RecordSize, out.begin() + sequenceAt);
    Put32(out, sequenceAt, slot);
    return record;
}

class AnimImageGenerationTest : public testing::TestWithParam<EGeneration>
{
};

// The record is taken before the content is validated, so both sides go through Validate
// separately and must reach the same result. Frame 3 is the last one used, which a wrong entry
// stride would displace the furthest.
TEST_P(AnimImageGenerationTest, OneContentReadsBackEqualFromEveryGeneration)
{
    CAnimImageAssetDescV3 content(AssetTypeAnimatedImage3, IdString("anim"), IdString("p"));
    ASSERT_TRUE(content.LoadAnimationData(AnimationData(Frames(4), Items(4, 50))));
    const test::CFactoryRecord record = WriteGeneration(content, GetParam());
    content.Validate({});

    const auto read = CAnimImageAssetDescV3::FromRecord(record.View());
    ASSERT_NE(read, nullptr);
    read->Validate({});
    read->SetType(AssetTypeAnimatedImage3); // a converted record keeps its own type name
    EXPECT_TRUE(read->Equals(content));
    EXPECT_EQ(read->GetFrames().rects[3], content.GetFrames().rects[3]);
}

INSTANTIATE_TEST_SUITE_P(Generations, AnimImageGenerationTest,
                         testing::Values(EGeneration::V1LayoutA, EGeneration::V1LayoutB, EGeneration::V2,
                                         EGeneration::V3));

// With both slots zeroed the record passes as layout A, which then wins. A takes the frame count
// from 2108, which in B lies four bytes into the sequence block, so 0 frames come back where 4
// were written.
TEST(AnimImageRecordTest, ALayoutBRecordPlausibleAsAIsReadAsA)
{
    CAnimImageAssetDescV3 content(AssetTypeAnimatedImage3, IdString("anim"), IdString("p"));
    ASSERT_TRUE(content.LoadAnimationData(AnimationData(Frames(4), Items(4, 50))));
    test::CFactoryRecord record = WriteGeneration(content, EGeneration::V1LayoutB);
    Put32(record.bytes, 2104, 0); // B's sequence slot, read by A as the initial frame width and height
    Put32(record.bytes, 4164, 0); // B's initial frame size slot, read by A as the sequence type and count
    const auto read = CAnimImageAssetDescV3::FromRecord(record.View());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFrames().count, 0u);
}

// The size is held against the record's own generation: one byte too few gives null and one log
// line.
TEST(AnimImageRecordTest, AShortRecordOfItsGenerationIsRefused)
{
    test::CLogCapture log;
    const test::CFactoryRecord record(AssetTypeAnimatedImage2, "anim", "",
                                      CAnimImageAssetDescV3::RecordSizeV2 - 1);
    EXPECT_EQ(CAnimImageAssetDescV3::FromRecord(record.View()), nullptr);
    EXPECT_EQ(log.CountContaining("Animated image asset 'anim' has a short or unknown record"), 1u);
}

// The ids differ throughout and do not count. A delay of 60 against 50 makes the two unequal, and
// so does matching data that was loaded but not yet validated.
TEST(AnimImageRecordTest, EqualityComparesFramesAndSequence)
{
    CAnimImageAssetDescV3 a(AssetTypeAnimatedImage3, IdString("a"), IdString("p"));
    CAnimImageAssetDescV3 b(AssetTypeAnimatedImage3, IdString("b"), IdString("p"));
    ASSERT_TRUE(a.LoadAnimationData(AnimationData(Frames(4), Items(4, 50))));
    ASSERT_TRUE(b.LoadAnimationData(AnimationData(Frames(4), Items(4, 60))));
    a.Validate({});
    b.Validate({});
    EXPECT_FALSE(a.Equals(b));
    ASSERT_TRUE(b.LoadAnimationData(AnimationData(Frames(4), Items(4, 50))));
    EXPECT_FALSE(a.Equals(b)); // not validated again
    b.Validate({});
    EXPECT_TRUE(a.Equals(b));
}

} // namespace
} // namespace vx::res
