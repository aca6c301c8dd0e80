/*
 * Checks the view over a pack's raw bytes in memory, without opening or mapping a file through the
 * engine. A small two-entry pack is built once per test and read into a buffer, which the damage
 * cases alter before the view is made over it. Validate must then name the fault and the entry,
 * and CompareName must give the order that the sorted table relies on.
 */
#include "vx/fs/GamePackView.h"

#include "support/TempDir.h"
#include "vxpack/PackWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using vx::fs::CGamePackView;
using EFault = CGamePackView::EFault;

// The bytes of a pack built from files "a" ("aaaa") and "b" ("bb").
std::vector<uint8_t> BuildTwoEntryPack()
{
    const vx::test::CTempDir temp;
    std::ofstream(temp.Path() / "a") << "aaaa";
    std::ofstream(temp.Path() / "b") << "bb";
    // The pack is written beside the source folder, not into it, so it cannot become part of its
    // own input. Nothing else cleans it up there, hence the removal below.
    const fs::path out = temp.Path().parent_path() / (temp.Path().filename().string() + ".pack");
    vx::tools::CPackWriter writer;
    EXPECT_TRUE(writer.Build(temp.Path(), out)) << writer.GetError();
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(out);
    return bytes;
}

// Writes the low byte first, as the format does. Both bytes must lie inside the buffer, since
// indexing does not check.
void PutU16(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    PutU16(bytes, offset, static_cast<uint16_t>(value));
    PutU16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

// The patch is a function rather than an offset with bytes because one case shortens the buffer.
struct SDamage
{
    const char* label;
    std::function<void(std::vector<uint8_t>&)> patch;
    EFault fault;
    uint32_t entry;
};

void PrintTo(const SDamage& c, std::ostream* out)
{
    *out << c.label;
}

class GamePackViewDamageTest : public testing::TestWithParam<SDamage>
{
};

TEST_P(GamePackViewDamageTest, ValidateChecksTheHeaderFirst)
{
    std::vector<uint8_t> bytes = BuildTwoEntryPack();
    // Patching comes before the view is made: resizing changes the size that the view has to be
    // given.
    GetParam().patch(bytes);
    const CGamePackView view(bytes.data(), bytes.size());
    const CGamePackView::SValidation result = view.Validate();
    EXPECT_EQ(result.fault, GetParam().fault);
    EXPECT_EQ(result.entry, GetParam().entry);
}

// Header faults belong to no entry and report entry 0, as the intact pack does. The 10-byte case
// must be refused by its size before fields beyond the end are read.
INSTANTIATE_TEST_SUITE_P(
    Headers, GamePackViewDamageTest,
    testing::Values(
        SDamage{"Intact", [](std::vector<uint8_t>&) {}, EFault::None, 0},
        SDamage{"WrongMagic", [](std::vector<uint8_t>& b) { b[3] = 1; }, EFault::Header, 0},
        SDamage{"CharSizeOne", [](std::vector<uint8_t>& b) { PutU32(b, CGamePackView::CharSizeOffset, 1); },
                EFault::Header, 0},
        SDamage{"TruncatedBelowHeader", [](std::vector<uint8_t>& b) { b.resize(10); }, EFault::Header, 0}),
    [](const testing::TestParamInfo<SDamage>& info) { return info.param.label; });

// The sign tells how the entry's name sorts against the given one: "a" is a prefix of "ab" and so
// comes first, giving -1.
TEST(GamePackViewTest, CompareNameOrdersByUnitsThenLength)
{
    const std::vector<uint8_t> bytes = BuildTwoEntryPack();
    const CGamePackView view(bytes.data(), bytes.size());
    EXPECT_EQ(view.CompareName(0, u"a"), 0);
    EXPECT_EQ(view.CompareName(0, u"ab"), -1);
    EXPECT_EQ(view.CompareName(0, u""), 1);
    EXPECT_EQ(view.CompareName(1, u"a"), 1);
    // Units compare as unsigned values: 'b' is 0x62 and the accented letter 0xE9, which would be
    // negative as a signed byte and reverse the result.
    EXPECT_EQ(view.CompareName(1, u"\u00e9"), -1);
}

} // namespace
