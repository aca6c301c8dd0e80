/*
 * Checks that a compiled clip block passes validation, that damaged ones are refused with the
 * right offset, and that a damaged head is either refused or loads within bounds. The tests take
 * the block compiled from s_Sample, and those for damage change or cut a copy and hand it to
 * Validate or LoadWithinBounds.
 */
#include "vx/anim/ClipBlock.h"

#include "ClipTestSupport.h"
#include "vx/anim/Clip.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vx::anim
{
namespace
{

// An image, a text and a path record with every kind of sub-record.
const char* const s_Sample = "<Clip w=\"64\" h=\"64\">"
                             "<path id=\"route\" closed=\"1\"><p a=\"0 0\"/><kp t=\"0\"/></path>"
                             "<image id=\"a\" i_id=\"img\" vis=\"true\"><kp t=\"0\" c=\"-1\"/><kp t=\"10\" c=\"-1\"/>"
                             "<sd k=\"0\" id=\"s\"/><kpid k=\"10\" id=\"n\"/></image>"
                             "<text id=\"t\" tx=\"hello\" vis=\"true\"/></Clip>";

class ClipBlockTest : public testing::Test
{
protected:
    // The ASSERT macros cannot be used in a constructor, so a failure here is recorded and the
    // test goes on.
    ClipBlockTest() { EXPECT_TRUE(fixture.AddClip("sample", s_Sample)); }

    std::optional<SClipBlockFault> Validate(const std::string& block) const
    {
        return ValidateClipBlock(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    }
    // Loads a prebuilt block through the factory; a refused block leaves the clip unloadable.
    void LoadWithinBounds(const std::string& block)
    {
        // Each variant reuses this id, so the one before is released first.
        fixture.factory.ReleaseResource(IdString("damaged"));
        // Refusal is one of two good outcomes; a block that is accepted must also load and update.
        if (fixture.AddPrebuilt("damaged", block) != res::ResOk)
            return;
        CClip clip(fixture.time);
        EXPECT_TRUE(clip.Load(IdString("damaged")));
        clip.Update();
    }

    test::CClipFixture fixture;
    test::CLogCapture log;
};

TEST_F(ClipBlockTest, CompiledBlocksAreValid)
{
    EXPECT_FALSE(Validate(fixture.BlockOf("sample")).has_value());
}

TEST_F(ClipBlockTest, FaultsNameTheirOffset)
{
    std::string block = fixture.BlockOf("sample");
    // The header takes 24 bytes and the record's size the next 4, hence offset 28 in the message.
    block[24 + 4] = 9; // the path record's kind
    const auto fault = Validate(block);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(DescribeClipBlockFault(*fault), "record kind 9 is unknown at 28");
}

TEST_F(ClipBlockTest, NonFiniteFloatsAreRefusedWhereverTheyLie)
{
    const std::string block = fixture.BlockOf("sample");
    const misc::CByteView view(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    const uint64_t path = SClipBlockLayout::HeaderSize;
    // A record starts with its own size in bytes, so adding it leads to the next; the order is
    // that of s_Sample.
    const uint64_t image = path + view.U32(path);
    const uint64_t text = image + view.U32(image);
    // The numbers added at the end pick a float within a group: +28 is the eighth float of the
    // second keypoint's corners.
    const uint64_t offsets[] = {
        path + SPathRecordLayout::PointsOffset + SPathRecordLayout::AnchorOffset + 4,
        image + SClipRecordLayout::AngleOffset,
        image + SImageRecordLayout::Size + SKeypointLayout::Size + SKeypointLayout::CornersOffset + 28,
        text + STextRecordLayout::BoxOffset + 8,
        text + STextRecordLayout::InsetsOffset + 12,
    };
    for (const uint64_t offset : offsets)
    {
        for (const uint32_t bits : {0x7FC00000u, 0xFF800000u}) // NaN, -infinity
        {
            std::string damaged = block;
            std::memcpy(&damaged[offset], &bits, sizeof(bits));
            const auto fault = Validate(damaged);
            ASSERT_TRUE(fault.has_value()) << offset;
            EXPECT_EQ(DescribeClipBlockFault(*fault), "float is not a finite number at " + std::to_string(offset));
        }
    }
}

TEST_F(ClipBlockTest, EveryTruncationIsRefused)
{
    const std::string block = fixture.BlockOf("sample");
    // The full length is left out, being the one that is valid.
    for (size_t size = 0; size < block.size(); ++size)
        EXPECT_TRUE(Validate(block.substr(0, size)).has_value()) << size;
}

TEST_F(ClipBlockTest, EverySingleByteChangeOfTheHeadsIsRefusedOrLoadsWithinBounds)
{
    const std::string block = fixture.BlockOf("sample");
    std::vector<size_t> heads;
    for (size_t i = 0; i < SClipBlockLayout::HeaderSize; ++i)
        heads.push_back(i);
    const misc::CByteView view(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    // A size of 0 ends the records.
    for (uint64_t at = SClipBlockLayout::HeaderSize; view.U32(at) != 0; at += view.U32(at))
    {
        for (size_t i = 0; i < SClipRecordLayout::CommonSize; ++i)
            heads.push_back(at + i);
    }
    for (const size_t offset : heads)
    {
        // Where the byte already has this value the block stays intact, so loading has to be
        // allowed as well as refusal.
        for (const uint8_t value : {uint8_t{0}, uint8_t{1}, uint8_t{0x7F}, uint8_t{0xFF}})
        {
            std::string damaged = block;
            damaged[offset] = static_cast<char>(value);
            LoadWithinBounds(damaged); // ASan watches every read
        }
    }
}

} // namespace
} // namespace vx::anim
