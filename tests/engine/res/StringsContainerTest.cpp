/*
 * Checks the container that joins one packed string table per language. EnglishGerman writes a
 * two-table container, the tests read it back as it is or damaged, and FirstString opens the
 * chosen table to show its text. A container is a four-byte count, one 104-byte entry per table,
 * then the table blocks.
 */
#include "vx/res/StringsContainer.h"

#include "vx/res/PackedStringTable.h"
#include "vx/res/StringTable.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace vx::res
{
namespace
{

std::vector<uint8_t> Table(const std::u16string& text)
{
    CStringTable table;
    PackStringTable16(table, {{1, text}});
    return WritePackedStringTable(table);
}

std::vector<uint8_t> EnglishGerman()
{
    return CStringsContainer::Write({{IdString("en"), Table(u"Hello")}, {IdString("de"), Table(u"Hallo")}});
}

// Looks up id 1, the one id that Table packs. The text is copied into the result because the local
// table ends with the call.
std::u16string FirstString(const CStringsContainer::STable& chosen)
{
    CPackedStringTable table;
    EXPECT_TRUE(table.Read(chosen.data, chosen.size, IdString("c")));
    const char16_t* text = table.Find(1);
    return text ? text : u"<none>";
}

TEST(StringsContainerTest, ChoosesTheLanguageElseTheFirstTable)
{
    const std::vector<uint8_t> data = EnglishGerman();
    CStringsContainer container;
    ASSERT_EQ(container.Read(data.data(), static_cast<uint32_t>(data.size()), IdString("c")),
              CStringsContainer::EResult::Ok);
    EXPECT_EQ(FirstString(*container.Choose(IdString("de"))), u"Hallo");
    // An unknown language and an empty one both fall back to the first table written, so the order
    // given to Write matters.
    EXPECT_EQ(FirstString(*container.Choose(IdString("fr"))), u"Hello");
    EXPECT_EQ(FirstString(*container.Choose(IdString())), u"Hello");
}

TEST(StringsContainerTest, WritesEntriesThenBlocksWithoutGaps)
{
    const std::vector<uint8_t> data = EnglishGerman();
    // "Hello" and "Hallo" have equal length, so one block size serves both: 4 bytes of size, 12 of
    // text and 8 of index make 24.
    const size_t blockSize = Table(u"Hello").size();
    EXPECT_EQ(data.size(), 4 + 2 * 104 + 2 * blockSize);
    EXPECT_EQ(data[0], 2);
    // The offset sits 96 bytes into an entry. Here it is 4 + 208 + 24 = 236, which still fits the
    // single byte compared.
    EXPECT_EQ(data[4 + 104 + 96], 4 + 2 * 104 + blockSize); // second block's offset
}

// Empty is a result of its own, apart from Malformed: nothing is logged, but Choose gives null in
// both cases.
TEST(StringsContainerTest, NoTableIsEmptyWithoutALine)
{
    const std::vector<uint8_t> data = CStringsContainer::Write({});
    test::CLogCapture log;
    CStringsContainer container;
    EXPECT_EQ(container.Read(data.data(), static_cast<uint32_t>(data.size()), IdString("c")),
              CStringsContainer::EResult::Empty);
    EXPECT_EQ(container.Choose(IdString("en")), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

struct DamageCase
{
    const char* name;
    // A plain function pointer, so the lambdas assigned to it may not capture anything.
    void (*damage)(std::vector<uint8_t>&);
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

class StringsContainerMalformedTest : public testing::TestWithParam<DamageCase>
{
};

TEST_P(StringsContainerMalformedTest, IsRefusedWithALevelThreeLine)
{
    std::vector<uint8_t> data = EnglishGerman();
    GetParam().damage(data);
    test::CLogCapture log;
    CStringsContainer container;
    EXPECT_EQ(container.Read(data.data(), static_cast<uint32_t>(data.size()), IdString("c")),
              CStringsContainer::EResult::Malformed);
    EXPECT_EQ(log.CountContaining("Strings container of asset 'c' is malformed"), 1u);
    EXPECT_EQ(container.Choose(IdString("en")), nullptr);
}

// Each case breaks one rule of the 260-byte container. A count of 200 needs 20800 bytes of
// entries. An offset of 0xFFFFFFFF plus a size of 24 would wrap to 23 in 32-bit arithmetic and
// look valid. The names also become test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Containers, StringsContainerMalformedTest,
    testing::Values(DamageCase{"EntriesPastTheEnd", [](std::vector<uint8_t>& d) { d[0] = 200; }},
                    DamageCase{"BlockPastTheEnd", [](std::vector<uint8_t>& d) { d.pop_back(); }},
                    DamageCase{"OffsetWrapsPast32Bits",
                               [](std::vector<uint8_t>& d) { std::fill_n(d.begin() + 4 + 96, 4, 0xFF); }},
                    DamageCase{"LanguageSizePastCapacity", [](std::vector<uint8_t>& d) { d[4] = 95; }},
                    DamageCase{"NoCount", [](std::vector<uint8_t>& d) { d.resize(2); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx::res
