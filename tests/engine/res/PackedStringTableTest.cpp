/*
 * Checks reading a packed string table: a byte block with a 32-bit little-endian area size in
 * bytes, an area of zero-terminated UTF-16 strings, and pairs that map ids to positions in that
 * area. Good blocks are built by packing strings into a CStringTable and serialising it; bad ones
 * are made by overwriting or cutting bytes of a good one. Read refuses a block whose area is
 * broken, but merely drops a pair that points outside a sound area.
 */
#include "vx/res/PackedStringTable.h"

#include "vx/res/StringTable.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::res
{
namespace
{

std::vector<uint8_t> Block(const std::map<int32_t, std::u16string>& strings)
{
    CStringTable table;
    PackStringTable16(table, strings);
    return WritePackedStringTable(table);
}

// Writes the bytes lowest first, whatever the byte order of the host. There is no bounds check:
// the block must already reach to at + 4.
void Put32(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

const IdString s_Asset("strings");

TEST(PackedStringTableTest, FindsEveryStringOfAPackedBlock)
{
    const std::vector<uint8_t> block = Block({{1, u"one"}, {40, u"forty"}});
    CPackedStringTable table;
    ASSERT_TRUE(table.Read(block.data(), static_cast<uint32_t>(block.size()), s_Asset));
    EXPECT_EQ(std::u16string(table.Find(1)), u"one");
    EXPECT_EQ(std::u16string(table.Find(40)), u"forty");
    // 2 lies between the stored ids 1 and 40, so the lookup must match exactly and not settle for
    // a neighbour.
    EXPECT_EQ(table.Find(2), nullptr);
}

TEST(PackedStringTableTest, AnAreaOffTwoByteAlignmentIsReadFromACopy)
{
    const std::vector<uint8_t> block = Block({{9, u"odd"}});
    // One leading byte moves the block to an odd address. The string area starts four bytes in, so
    // it is odd as well and its char16_t units could not be read in place.
    std::vector<uint8_t> shifted(block.size() + 1);
    std::copy(block.begin(), block.end(), shifted.begin() + 1);
    CPackedStringTable table;
    ASSERT_TRUE(table.Read(shifted.data() + 1, static_cast<uint32_t>(block.size()), s_Asset));
    const char16_t* text = table.Find(9);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(text) % alignof(char16_t), 0u);
    EXPECT_EQ(std::u16string(text), u"odd");
}

TEST(PackedStringTableTest, ABlockWithoutPairsLoadsSilentlyAndAnEmptyOneWarns)
{
    test::CLogCapture log;
    // An area of 2 bytes holding just one terminator, followed by no pairs. This is well formed,
    // so it loads without a log line.
    const std::vector<uint8_t> block = {2, 0, 0, 0, 0, 0};
    CPackedStringTable table;
    ASSERT_TRUE(table.Read(block.data(), static_cast<uint32_t>(block.size()), s_Asset));
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_TRUE(log.Lines().empty());

    // Having no bytes at all also succeeds, but leaves a level 2 line.
    ASSERT_TRUE(table.Read(nullptr, 0, s_Asset));
    EXPECT_EQ(log.Count("res", 2, "Strings container is empty."), 1u);
}

// One way to break a good block. The name becomes part of the generated test name, so it must be
// unique and made of letters, digits or underscores.
struct MalformedCase
{
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.name;
}

class PackedStringTableMalformedTest : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(PackedStringTableMalformedTest, IsRefusedWithALevelThreeLine)
{
    // "ab" takes three units, so the area size is 6 and the area fills bytes 4 to 9. Byte 8 is the
    // low half of the terminator, the one UnterminatedArea overwrites. The size 0xFFFFFFFE is
    // even, and adding the 4 header bytes in 32 bits would wrap to 2, so a careless range check
    // would accept it.
    std::vector<uint8_t> block = Block({{1, u"ab"}});
    GetParam().damage(block);
    test::CLogCapture log;
    CPackedStringTable table;
    EXPECT_FALSE(table.Read(block.data(), static_cast<uint32_t>(block.size()), s_Asset));
    EXPECT_EQ(log.CountContaining("Strings table of asset 'strings' is malformed"), 1u);
    EXPECT_EQ(table.Find(1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PackedStringTableMalformedTest,
    testing::Values(MalformedCase{"OddAreaSize", [](std::vector<uint8_t>& b) { Put32(b, 0, 5); }},
                    MalformedCase{"AreaPastBlock", [](std::vector<uint8_t>& b) { Put32(b, 0, 0xFFFFFFFE); }},
                    MalformedCase{"UnterminatedArea", [](std::vector<uint8_t>& b) { b[8] = 'c'; }},
                    MalformedCase{"NoAreaSize", [](std::vector<uint8_t>& b) { b.resize(3); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedStringTableTest, PairsPointingPastTheAreaAreDropped)
{
    // The units are a, b, 0, c, 0, so string 1 starts at 0 and string 2 at 3. The pair of id 2
    // comes last and ends with its start, which is why the last four bytes are the ones to change.
    std::vector<uint8_t> block = Block({{1, u"ab"}, {2, u"c"}});
    Put32(block, block.size() - 4, 5); // string 2 now starts past the five-unit area
    CPackedStringTable table;
    ASSERT_TRUE(table.Read(block.data(), static_cast<uint32_t>(block.size()), s_Asset));
    EXPECT_EQ(std::u16string(table.Find(1)), u"ab");
    EXPECT_EQ(table.Find(2), nullptr);
}

TEST(PackedStringTableTest, AdoptsATableParsedInMemory)
{
    CStringTable parsed;
    PackStringTable16(parsed, {{3, u"three"}});
    CPackedStringTable table;
    // Takes the strings over without going through a serialised block.
    table.Adopt(parsed);
    EXPECT_EQ(std::u16string(table.Find(3)), u"three");
}

} // namespace
} // namespace vx::res
