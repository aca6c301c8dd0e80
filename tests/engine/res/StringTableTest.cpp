/*
 * Checks how string tables are parsed from XML, packed into one block and written in package form.
 * Parse wraps a body into a document for ParseStringTable, while other tests hand ids and texts
 * straight to PackStringTable16. A block starts with a four-byte little-endian count of its text
 * bytes, followed by zero-terminated strings, and the offsets map leads from an id to its string.
 */
#include "vx/res/StringTable.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vx::res
{
namespace
{

std::string Xml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Strings>" + body + "</Strings>";
}

bool Parse(CStringTable& table, const std::string& body, bool packed = false)
{
    const std::string xml = Xml(body);
    return ParseStringTable(table, xml.data(), xml.size(), packed);
}

// Reads 16-bit tables only. An offset counts two-byte units behind the four-byte size, so offset 3
// starts at byte 4 + 2 * 3 = 10.
std::u16string TextAt(const CStringTable& table, int32_t id)
{
    const auto it = table.offsets.find(id);
    if (it == table.offsets.end())
        return u"<none>";
    std::u16string text;
    // The text ends where both bytes are zero; testing one would stop at 'a', whose high byte is
    // zero.
    for (const uint8_t* p = table.data.get() + 4 + 2 * it->second; p[0] | p[1]; p += 2)
        text += static_cast<char16_t>(p[0] | p[1] << 8);
    return text;
}

TEST(ParseStringTableTest, ReadsIdsFromAnyElementAndTheTextOfANestedLeaf)
{
    CStringTable table;
    // Id "x" reads as 0, -1 is not stored, and the second 3 replaces the first, which leaves three
    // entries.
    ASSERT_TRUE(Parse(table, "<s id=\"3\">three</s><group><t id=\"1\"><b>one &amp; only</b></t></group>"
                             "<s id=\"x\">zero</s><s id=\"-1\">none</s><s id=\"3\">later</s>"));
    EXPECT_EQ(table.offsets.size(), 3u);
    EXPECT_EQ(TextAt(table, 0), u"zero");
    EXPECT_EQ(TextAt(table, 1), u"one & only");
    EXPECT_EQ(TextAt(table, 3), u"later");
    EXPECT_EQ(TextAt(table, -1), u"<none>");
}

TEST(ParseStringTableTest, RefusesAnOverlongIdWithItsLogLine)
{
    test::CLogCapture log;
    CStringTable table;
    // An id of 88 digits is one too long: its string is dropped and logged, yet parsing succeeds
    // and goes on to the next element.
    ASSERT_TRUE(Parse(table, "<s id=\"" + std::string(88, '1') + "\">long</s><s id=\"2\">two</s>"));
    EXPECT_EQ(log.CountContaining("is too long, must be 88 chars"), 1u);
    EXPECT_EQ(table.offsets.size(), 1u);
    EXPECT_EQ(TextAt(table, 2), u"two");
}

TEST(ParseStringTableTest, AnIdPastThirtyTwoBitsWraps)
{
    CStringTable table;
    ASSERT_TRUE(Parse(table, "<s id=\"4294967308\">twelve</s>"));
    EXPECT_EQ(TextAt(table, 12), u"twelve");
}

TEST(ParseStringTableTest, MalformedXmlFailsAndATableWithoutStringsHasNoBlock)
{
    CStringTable table;
    const std::string broken = "<Strings><s id=\"1\">x</s>";
    EXPECT_FALSE(ParseStringTable(table, broken.data(), broken.size(), false));
    EXPECT_EQ(table.data, nullptr);

    // An element without an id adds nothing, so parsing succeeds but allocates no block; callers
    // must expect null data after success.
    ASSERT_TRUE(Parse(table, "<s>no id</s>"));
    EXPECT_EQ(table.data, nullptr);
    EXPECT_TRUE(table.offsets.empty());
}

TEST(PackStringTableTest, SixteenBitPackingLaysOutStringsInIdOrder)
{
    CStringTable table;
    PackStringTable16(table, {{7, u"b"}, {2, u"a\u00e9"}});
    const uint8_t expected[] = {10, 0, 0, 0, 'a', 0, 0xe9, 0, 0, 0, 'b', 0, 0, 0};
    ASSERT_EQ(table.size, sizeof(expected));
    EXPECT_EQ(std::memcmp(table.data.get(), expected, sizeof(expected)), 0);
    EXPECT_EQ(table.offsets, (std::map<int32_t, uint32_t>{{2, 0}, {7, 3}}));
}

TEST(PackStringTableTest, ThirtyTwoBitPackingCountsCodePoints)
{
    CStringTable table;
    // The emoji U+1F600 takes one 32-bit unit and its terminator another, so "z" starts at unit 2;
    // as UTF-16 it would need two units.
    ASSERT_TRUE(Parse(table, "<s id=\"5\">\xF0\x9F\x98\x80</s><s id=\"6\">z</s>", true));
    const uint8_t expected[] = {16, 0, 0, 0, 0x00, 0xF6, 0x01, 0, 0, 0, 0, 0, 'z', 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(table.size, sizeof(expected));
    EXPECT_EQ(std::memcmp(table.data.get(), expected, sizeof(expected)), 0);
    EXPECT_EQ(table.offsets, (std::map<int32_t, uint32_t>{{5, 0}, {6, 2}}));
}

TEST(PackStringTableTest, PackageFormAppendsTheIndexPairs)
{
    CStringTable table;
    PackStringTable16(table, {{-3, u"x"}});
    // The eight-byte block is followed by id -3 and its offset 0, four bytes each.
    const uint8_t expected[] = {4, 0, 0, 0, 'x', 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(WritePackedStringTable(table), std::vector<uint8_t>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(WritePackedStringTable(CStringTable()), std::vector<uint8_t>(4, 0));
}

} // namespace
} // namespace vx::res
