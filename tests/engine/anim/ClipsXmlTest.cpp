/*
 * Compiles clip XML into its binary block and checks the bytes at fixed offsets, the fault texts
 * and the warnings. Most tests wrap a body in a root element, compile it to a string cut to the
 * block's own size word, and read fields through a byte view. Refused input must give no block and
 * a fault text. The last test goes one step further and loads a compiled clip into live objects,
 * which shows that the written fields are the ones read back.
 */
#include "vx/anim/ClipsXml.h"

#include "ClipTestSupport.h"
#include "vx/anim/ClipBlock.h"
#include "vx/anim/ImageObject.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vx::anim
{
namespace
{

using misc::CByteView;

// The block, or empty with the fault.
std::string Compile(const std::string& xml, std::string* fault = nullptr)
{
    std::unique_ptr<std::byte[]> block;
    std::string text;
    if (!ParseClipsXml(xml.data(), xml.size(), block, text))
    {
        if (fault)
            *fault = text;
        // A refusal must not leave a half-built block with the caller.
        EXPECT_EQ(block, nullptr);
        return {};
    }
    // The array pointer carries no length, so the size comes from the block's first word. The
    // bytes are copied into the string because the block is freed on return.
    const uint32_t size = CByteView(reinterpret_cast<const uint8_t*>(block.get()), 4).U32(0);
    return std::string(reinterpret_cast<const char*>(block.get()), size);
}

std::string Clip(const std::string& body)
{
    return test::XmlText("<Clip w=\"100\" h=\"50\">" + body + "</Clip>");
}

// The view borrows the string's bytes. A view kept in a variable needs a named string;
// View(Compile(...)) is good for a single expression, at whose end the temporary string is gone.
CByteView View(const std::string& block)
{
    return CByteView(reinterpret_cast<const uint8_t*>(block.data()), block.size());
}

TEST(ClipsXmlTest, TheStarSampleLaysOutItsRecord)
{
    const std::string block = Compile(test::ReadAnimFixture("star.xml"));
    const CByteView view = View(block);
    // The block is a 24-byte header, one record of 616 bytes and a 4-byte terminator: 24 + 616 + 4
    // = 644. Within the record, 372 fixed bytes are followed by keypoints of 72 bytes and a sound
    // point of 100. That puts the keypoints at 24 + 372 = 396 and 468, the sound point at 540 and
    // the terminator at 640.
    ASSERT_EQ(block.size(), 644u);
    EXPECT_EQ(view.U32(0), 644u);
    EXPECT_EQ(view.F32(16), 128.0f);
    EXPECT_EQ(view.U32(24), 616u);                  // 372 + 2 keypoints + 1 sound point
    EXPECT_EQ(view.U32(24 + 4), RecordImage);
    EXPECT_EQ(view.U8(24 + 270), 1u);               // visible
    EXPECT_EQ(view.I32(24 + 164), 1);               // loop
    EXPECT_EQ(view.I32(396), 0);                    // first keypoint
    EXPECT_EQ(view.I32(468), 1000);                 // second keypoint
    EXPECT_FLOAT_EQ(view.F32(468 + 48), 6.2831855f);
    EXPECT_EQ(view.U16(468 + 58), 255u);            // alpha of -1
    EXPECT_EQ(view.I32(540), 0);                    // sound point key
    EXPECT_EQ(view.U32(640), 0u);                   // terminator
    EXPECT_FALSE(ValidateClipBlock(view.Data(), view.Size()).has_value());
}

TEST(ClipsXmlTest, AnEmptyClipIsTheHeaderAndTheTerminator)
{
    const std::string block = Compile(test::XmlText("<Clip/>"));
    ASSERT_EQ(block.size(), 28u);
    EXPECT_EQ(View(block).U32(0), 28u);
    EXPECT_EQ(View(block).F32(16), 0.0f);
}

TEST(ClipsXmlTest, RecordSizesFollowTheSubRecordCounts)
{
    // An image takes 372 + 3 * 72 = 588 bytes up to its sound points, then 2 * 100 for these and
    // 100 for the named keypoint, 888 in all. The second sound point thus starts at 688 and the
    // named one at 788, where a 4-byte key comes before the identifier's length.
    const std::string image = Compile(Clip("<image vis=\"true\"><kp t=\"0\"/><kp t=\"1\"/><kp t=\"2\"/>"
                                           "<sd k=\"0\" id=\"a\"/><sd k=\"1\" id=\"b\"/><kpid k=\"2\" id=\"c\"/></image>"));
    EXPECT_EQ(View(image).U32(24), 888u);
    EXPECT_EQ(View(image).I32(24 + 688), 1);         // the second sound point
    EXPECT_EQ(View(image).U16(24 + 788 + 4), 1u);    // the named keypoint's identifier length
    // A path has 280 fixed bytes and 24 for each point, so its keypoint starts at 280 + 2 * 24 =
    // 328 and the record ends at 400. The last check reads offset 16 of the second point, which
    // holds the first number of its list.
    const std::string path = Compile(Clip("<path><p a=\"1 2\"/><p a=\"3 4\"/><kp t=\"7\"/></path>"));
    EXPECT_EQ(View(path).U32(24), 400u);
    EXPECT_EQ(View(path).I32(24 + 328), 7);
    EXPECT_EQ(View(path).F32(24 + 280 + 16 + 24), 3.0f);
}

struct ValueCase
{
    const char* name;
    const char* body;
    // Counted from the start of the block, so the cases add the 24-byte header to the offset in
    // the record.
    uint32_t offset; // in the block
    uint32_t size;   // 1, 2 or 4 bytes
    uint32_t expected;
};

void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipsXmlValueTest : public testing::TestWithParam<ValueCase>
{
};

TEST_P(ClipsXmlValueTest, ReadsTheField)
{
    const std::string block = Compile(Clip(GetParam().body));
    // Stops here on a refusal, since the reads below would run past an empty string.
    ASSERT_FALSE(block.empty());
    const CByteView view = View(block);
    const uint32_t value = GetParam().size == 1   ? view.U8(GetParam().offset)
                           : GetParam().size == 2 ? view.U16(GetParam().offset)
                                                  : view.U32(GetParam().offset);
    EXPECT_EQ(value, GetParam().expected);
}

// Colour channels take two bytes each, red at 148 and alpha at 154. 4278190080 is 0xFF000000,
// which clamps to 0x7FFFFFFF: alpha becomes 0x7F = 127 and the other channels 255. A missing
// colour means white on an object but zero on a keypoint. vis takes the exact word "true", while
// closed takes a number, so "true" reads as zero there. A path inside an image starts no object of
// its own: its id "q" goes to the image, whose identifier length at offset 8 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Fields, ClipsXmlValueTest,
    testing::Values(ValueCase{"WhiteIsMinusOne", "<image c=\"-1\"/>", 24 + 148, 2, 255},
                    ValueCase{"ColourAboveTheRangeClamps", "<image c=\"4278190080\"/>", 24 + 154, 2, 127},
                    ValueCase{"ClampedColourKeepsRed", "<image c=\"4278190080\"/>", 24 + 148, 2, 255},
                    ValueCase{"HashColourReadsZero", "<image c=\"#255 0 0 0\"/>", 24 + 154, 2, 0},
                    ValueCase{"DefaultColourIsWhite", "<image/>", 24 + 154, 2, 255},
                    ValueCase{"VisibleNeedsTrue", "<image vis=\"True\"/>", 24 + 270, 1, 0},
                    ValueCase{"VisibleOneIsNotTrue", "<image vis=\"1\"/>", 24 + 270, 1, 0},
                    ValueCase{"ClosedOne", "<path closed=\"1\"/>", 24 + 276, 1, 1},
                    ValueCase{"ClosedTrueReadsZero", "<path closed=\"true\"/>", 24 + 276, 1, 0},
                    ValueCase{"IntegerClampsHigh", "<image flip=\"99999999999\"/>", 24 + 156, 4, 0x7FFFFFFF},
                    ValueCase{"KeypointColourDefaultsToZero", "<image><kp t=\"5\"/></image>", 24 + 372 + 58, 2, 0},
                    ValueCase{"DeepPathLandsOnTheObject", "<image><path id=\"q\"/></image>", 24 + 8, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipsXmlTest, AbsoluteTransformOnlyForTrue)
{
    EXPECT_EQ(View(Compile(test::XmlText("<Clip absolute_transform=\"true\"/>"))).U32(4), 1u);
    EXPECT_EQ(View(Compile(test::XmlText("<Clip absolute_transform=\"1\"/>"))).U32(4), 0u);
}

TEST(ClipsXmlTest, ANonNumberReadsZeroAndNamesTheAttribute)
{
    test::CLogCapture log;
    const std::string block = Compile(Clip("<image a=\"wide\" c=\"#ff0000\"/>"));
    EXPECT_EQ(View(block).F32(24 + 144), 0.0f);
    EXPECT_EQ(log.Count("res", misc::LogWarning, "Clip attribute 'a' is not a number: 'wide'"), 1u);
    EXPECT_EQ(log.Count("res", misc::LogWarning, "Clip attribute 'c' is not a number: '#ff0000'"), 1u);
}

TEST(ClipsXmlTest, ANonFiniteNumberIsNoNumber)
{
    test::CLogCapture log;
    // A refused list keeps the record's numbers; hex floats read.
    const std::string block = Compile(Clip("<image a=\"nan\" p=\"3 4\"/><image a=\"0x1p2\" p=\"5 inf\"/>"
                                           "<image a=\"1e39\" p=\"-infinity 1e30\"/>"));
    ASSERT_FALSE(block.empty());
    using L = SClipRecordLayout;
    const CByteView view = View(block);
    const uint32_t first = SClipBlockLayout::HeaderSize;
    // Steps from record to record by the size word, so the test doesn't depend on how long an
    // image record is.
    const uint32_t second = first + view.U32(first + L::SizeOffset);
    const uint32_t third = second + view.U32(second + L::SizeOffset);
    EXPECT_EQ(view.F32(first + L::AngleOffset), 0.0f);
    EXPECT_EQ(view.F32(second + L::AngleOffset), 4.0f);
    EXPECT_EQ(view.F32(second + L::PositionOffset), 0.0f);
    EXPECT_EQ(view.F32(second + L::PositionOffset + 4), 0.0f);
    EXPECT_EQ(view.F32(third + L::AngleOffset), 0.0f);
    EXPECT_EQ(view.F32(third + L::PositionOffset + 4), 0.0f);
    EXPECT_EQ(log.Count("res", misc::LogWarning, "Clip attribute 'a' is not a number: 'nan'"), 1u);
    EXPECT_EQ(log.Count("res", misc::LogWarning, "Clip attribute 'p' is not a number: '5 inf'"), 1u);
    // The four are nan, "5 inf", 1e39 and "-infinity 1e30".
    EXPECT_EQ(log.CountContaining("is not a number"), 4u);
}

TEST(ClipsXmlTest, ASecondRootDiscardsTheFirst)
{
    // The reader takes elements after the root; a second root starts the block again.
    const std::string block = Compile(test::XmlText("<Clip w=\"5\"><image/></Clip><Clip w=\"9\"/>"));
    // A refusal passes too; Compile has then checked that no block came back. If there is a block,
    // 28 bytes means that the image of the first root is gone.
    if (!block.empty())
    {
        EXPECT_EQ(block.size(), 28u);
        EXPECT_EQ(View(block).F32(16), 9.0f);
    }
}

struct MalformedCase
{
    const char* name;
    // Owned text, because the cases build their XML at run time.
    std::string xml;
    const char* fault; // the start of the fault text
};

void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipsXmlMalformedTest : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(ClipsXmlMalformedTest, GivesNoBlockAndOneLine)
{
    test::CLogCapture log;
    std::string fault;
    EXPECT_TRUE(Compile(GetParam().xml, &fault).empty());
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. Faults may go on with the element or object concerned.
    EXPECT_EQ(fault.rfind(GetParam().fault, 0), 0u) << fault;
    EXPECT_EQ(log.CountContaining(fault), 1u);
}

// Sub-records must come in the order p, kp, sd, kpid, and the three order cases each break one
// step of it. An object inside an image is refused for text, although a path element there is
// accepted and treated as part of the image. The long strings each pass their limit by one: 88
// against 87 for an id, 56 against 55 for a text, 1023 against 1022 for an attribute value.
INSTANTIATE_TEST_SUITE_P(
    Faults, ClipsXmlMalformedTest,
    testing::Values(
        MalformedCase{"NotWellFormed", test::XmlText("<Clip w=\"1"), "the text is not well-formed XML"},
        MalformedCase{"RootIsNotClip", test::XmlText("<clip/>"), "the root is not 'Clip' (element 'clip')"},
        MalformedCase{"ClipBelowTheRoot", Clip("<Clip/>"), "'Clip' stands below the root"},
        MalformedCase{"Unclosed", test::XmlText("<Clip><image>"), "the text ends before the root closes"},
        MalformedCase{"ObjectInObject", Clip("<image id=\"a\"><text/></image>"),
                      "an object starts inside an object (element 'text', object 'a')"},
        MalformedCase{"KeypointOutsideAnObject", Clip("<kp/>"), "a sub-record outside an object (element 'kp')"},
        MalformedCase{"SoundOutsideAnObject", Clip("<sd/>"), "a sub-record outside an object"},
        MalformedCase{"NamedOutsideAnObject", Clip("<kpid/>"), "a sub-record outside an object"},
        MalformedCase{"PointInAnImage", Clip("<image><p/></image>"), "a path point in a record that is not a path"},
        MalformedCase{"KeypointAfterSound", Clip("<image><sd/><kp/></image>"), "sub-records out of the order"},
        MalformedCase{"PointAfterKeypoint", Clip("<path><kp/><p/></path>"), "sub-records out of the order"},
        MalformedCase{"SoundAfterNamed", Clip("<image><kpid/><sd/></image>"), "sub-records out of the order"},
        MalformedCase{"SubRecordInSubRecord", Clip("<image><kp><kp/></kp></image>"), "a sub-record inside a sub-record"},
        MalformedCase{"LongId", Clip("<image id=\"" + std::string(88, 'x') + "\"/>"), "an identifier reaches 88"},
        MalformedCase{"LongText", Clip("<text tx=\"" + std::string(56, 'x') + "\"/>"), "a text passes 55 bytes"},
        MalformedCase{"LongValue", Clip("<image uflags=\"" + std::string(1023, '1') + "\"/>"),
                      "an attribute value passes 1,022 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipsXmlTest, LimitsAtTheEdgeStillCompile)
{
    // One byte below the lengths that the table above sees refused.
    EXPECT_FALSE(Compile(Clip("<image id=\"" + std::string(87, 'x') + "\"/>")).empty());
    EXPECT_FALSE(Compile(Clip("<text tx=\"" + std::string(55, 'x') + "\"/>")).empty());
}

TEST(ClipsXmlTest, The256thKeypointIsReportedAndFailsTheCompile)
{
    test::CLogCapture log;
    std::string keypoints;
    for (int i = 0; i < 256; ++i)
        keypoints += "<kp t=\"" + std::to_string(i) + "\"/>";
    std::string fault;
    EXPECT_TRUE(Compile(Clip("<image>" + keypoints + "</image>"), &fault).empty());
    // This limit has a log line of its own, and the usual refusal line must not appear beside it.
    EXPECT_EQ(log.CountContaining("ClipsXmlParser - clip can't have more than 255 keypoints, aborting"), 1u);
    EXPECT_EQ(log.CountContaining("Clip XML refused"), 0u);
    // Cuts off the last keypoint, leaving 255. The count is a single byte at offset 271, and 255
    // is the most it can hold.
    keypoints.erase(keypoints.rfind("<kp"));
    EXPECT_EQ(View(Compile(Clip("<image>" + keypoints + "</image>"))).U8(24 + 271), 255u);
}

TEST(ClipsXmlTest, ABlockPastOneMebibyteIsRefused)
{
    std::string body;
    // 255 keypoints of 72 bytes make about 18 KB a record: 60 records pass 1 MiB.
    std::string keypoints;
    // 255 is the most keypoints a record may have, so the size limit is what fails here and not
    // the keypoint limit. Each record takes 372 + 255 * 72 = 18,732 bytes, and the 56th already
    // carries the block past 1,048,576.
    for (int i = 0; i < 255; ++i)
        keypoints += "<kp/>";
    for (int i = 0; i < 60; ++i)
        body += "<image>" + keypoints + "</image>";
    std::string fault;
    EXPECT_TRUE(Compile(Clip(body), &fault).empty());
    EXPECT_EQ(fault.rfind("the block would pass 1 MiB", 0), 0u) << fault;
}

TEST(ClipsXmlTest, EveryPrefixOfTheSampleFailsOrCompilesToAValidBlock)
{
    const std::string xml = test::ReadAnimFixture("star.xml");
    test::CLogCapture log; // keeps the refusals out of the output
    // Runs from the empty text to the whole file, so the cut falls in every tag, name and value
    // once. A prefix that lacks nothing but text after the root may compile, and its block must
    // then pass the validator; Compile checks the refused ones for a leftover block.
    for (size_t length = 0; length <= xml.size(); ++length)
    {
        const std::string block = Compile(xml.substr(0, length));
        if (!block.empty())
        {
            EXPECT_FALSE(ValidateClipBlock(View(block).Data(), block.size()).has_value()) << length;
        }
    }
}

TEST(ClipsXmlTest, CompiledFieldsReachTheLoadedObject)
{
    test::CClipFixture fixture;
    ASSERT_TRUE(fixture.AddClip("sky", "<Clip w=\"200\" h=\"100\"><image id=\"bird\" vis=\"true\" at=\"2\" ad=\"1\" "
                                       "uflags=\"9\" flip=\"1\" add_b=\"true\" c=\"-16777216\">"
                                       "<kp t=\"0\" p=\"3 4\" a=\"0.5\" c=\"-1\" fl=\"2\" itpl=\"true\"/>"
                                       "<kp t=\"800\" p=\"5 6\" c=\"-1\"/><kpid k=\"800\" id=\"landed\"/>"
                                       "</image></Clip>"));
    CClip clip(fixture.time);
    ASSERT_TRUE(clip.Load(IdString("sky")));
    // The cast relies on "bird" being an image element in the XML above. A missing object stays
    // null through it and is caught on the next line.
    auto* bird = static_cast<CImageObject*>(clip.FindObject(IdString("bird")));
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->GetPlayMode(), CClipObject::PlayPingPong);
    EXPECT_TRUE(bird->IsBackward());
    EXPECT_EQ(bird->GetUserFlags(), 9u);
    EXPECT_TRUE(bird->GetAdditive());
    EXPECT_EQ(bird->GetKeypointCount(), 2u);
    // A ping-pong runs to the last keypoint and back, so 800 gives 1600.
    EXPECT_EQ(bird->GetDuration(), 1600);
    ASSERT_NE(bird->FindKeyPointId(IdString("landed")), nullptr);
    EXPECT_EQ(bird->FindKeyPointId(IdString("landed"))->key, 800);
    EXPECT_EQ(clip.GetDesignRect()[2], 200.0f);
}

} // namespace
} // namespace vx::anim
