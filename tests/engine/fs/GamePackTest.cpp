/*
 * Checks how a single pack is opened, mapped, searched and listed, using packs built on disk and,
 * for the fault cases, patched byte by byte afterwards. Open validates the file and gives the pack
 * its id, and Map validates once more before lookups can answer. A fault in the header or the
 * entry table refuses the whole pack, while an entry whose data lies outside the file is merely
 * hidden. The refusals are told apart by their log lines, so those texts are part of what is
 * tested.
 */
#include "vx/fs/GamePack.h"

#include "vx/misc/TextConversion.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "vxpack/PackWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using vx::CPathString;
using vx::fs::CGamePack;
using vx::fs::CGamePackView;
using vx::fs::GamePackName;

// Byte offsets of the first two entry records, which follow the header directly. Patches add the
// offset of a field within the record: 0 for the name length, 2 for the capacity, 4 for the hash
// and 8 for the first unit of the name.
constexpr std::size_t s_Entry0 = CGamePackView::HeaderSize;
constexpr std::size_t s_Entry1 = CGamePackView::HeaderSize + CGamePackView::EntrySize;

CPathString ToPath(const fs::path& path)
{
    return CPathString(path.u16string());
}

// Keeps the order of the entries, so comparing the result also checks the order of the listing.
std::vector<std::u16string> Names(const std::vector<vx::fs::CFileEntry>& entries)
{
    std::vector<std::u16string> names;
    for (const vx::fs::CFileEntry& entry : entries)
        names.push_back(entry.path.Text());
    return names;
}

// Members are destroyed in reverse order, so `m_Pack` goes before `m_Temp`, the folder that holds
// its file. `m_Log` is created before the pack and so is there for whatever it logs.
class GamePackTest : public testing::Test
{
protected:
    // Builds a pack of `files` (name -> content) and returns its path.
    fs::path Build(const std::map<std::string, std::string>& files, const std::string& packName = "test.pack")
    {
        // The folder is named after the pack, so two packs in one test do not mix their files. It
        // is not emptied, so building the same pack name twice would merge both sets.
        const fs::path source = m_Temp.Path() / ("src-" + packName);
        fs::create_directories(source);
        for (const auto& [name, content] : files)
        {
            fs::create_directories((source / name).parent_path());
            std::ofstream(source / name, std::ios::binary) << content;
        }
        const fs::path out = m_Temp.Path() / packName;
        vx::tools::CPackWriter writer;
        // A fatal assertion needs a function that returns void, so a failed build is recorded here
        // and the path is returned anyway.
        EXPECT_TRUE(writer.Build(source, out)) << writer.GetError();
        return out;
    }

    // Overwrites bytes of a built pack in place.
    static void Patch(const fs::path& pack, std::size_t offset, const std::vector<uint8_t>& bytes)
    {
        // Opening for both reading and writing does not truncate, so the file keeps its length as
        // long as the patch lies inside it. The pack size in the header therefore still agrees,
        // and validation gets as far as the patched field.
        std::fstream file(pack, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The file stores the low byte first: 112 becomes {112, 0}.
    static std::vector<uint8_t> U16(uint16_t value) { return {uint8_t(value), uint8_t(value >> 8)}; }
    static std::vector<uint8_t> U32(uint32_t value)
    {
        return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    }

    // Opens and maps the pack, failing the test when it does not.
    void OpenMapped(const fs::path& path)
    {
        // Open has to come before Map. A failure here ends just this helper, and the calling test
        // carries on with an unmapped pack.
        ASSERT_TRUE(m_Pack.Open(ToPath(path)));
        ASSERT_TRUE(m_Pack.Map());
    }

    std::string EntryText(uint32_t entry) const
    {
        const vx::fs::CFileData data = m_Pack.GetEntryData(entry);
        return std::string(reinterpret_cast<const char*>(data.data), data.size);
    }

    vx::test::CTempDir m_Temp;
    vx::test::CLogCapture m_Log;
    CGamePack m_Pack;
};

// With an empty table there is no first entry to compare with, so the lookup must stop before
// reading one. The empty name is a valid question with the answer "not found".
TEST_F(GamePackTest, PackWithoutEntriesOpensAndFindsNothing)
{
    OpenMapped(Build({}));
    EXPECT_FALSE(m_Pack.FindEntry(GamePackName(u"a")));
    EXPECT_FALSE(m_Pack.FindEntry(GamePackName(u"")));
    EXPECT_TRUE(m_Pack.List(GamePackName(u"*")).empty());
}

TEST_F(GamePackTest, LookupsLowerTheKeyAndFindEveryEntry)
{
    OpenMapped(Build({{"only.txt", "one"}}));
    const std::optional<uint32_t> only = m_Pack.FindEntry(GamePackName(u"ONLY.txt"));
    ASSERT_TRUE(only);
    EXPECT_EQ(EntryText(*only), "one");
    // A name one unit shorter and one a unit longer than the entry must both fail, so a shared
    // prefix is not enough.
    EXPECT_FALSE(m_Pack.FindEntry(GamePackName(u"only.tx")));
    EXPECT_FALSE(m_Pack.FindEntry(GamePackName(u"only.txt2")));

    CGamePack many;
    std::map<std::string, std::string> files;
    // 7919 and 1000 have no common factor, so the 37 names are distinct: 0 gives "f/0", 1 gives
    // "f/919", 2 gives "f/838". Their lengths vary, so sorting by text differs from sorting by
    // number.
    for (int i = 0; i < 37; ++i)
        files["f/" + std::to_string(i * 7919 % 1000)] = std::to_string(i);
    ASSERT_TRUE(many.Open(ToPath(Build(files, "many.pack"))));
    ASSERT_TRUE(many.Map());
    for (const auto& [name, content] : files)
    {
        const std::optional<uint32_t> entry = many.FindEntry(GamePackName(vx::misc::Utf8ToWide(name)));
        ASSERT_TRUE(entry) << name;
        const vx::fs::CFileData data = many.GetEntryData(*entry);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data), data.size), content);
        // The data is a view into the mapping rather than a copy, so it is valid only while the
        // pack stays mapped.
        EXPECT_EQ(data.kind, vx::fs::FileDataView);
    }
    // These two sort before and after every name in the pack, so the search has to end properly at
    // both ends of the table.
    EXPECT_FALSE(many.FindEntry(GamePackName(u"f/")));
    EXPECT_FALSE(many.FindEntry(GamePackName(u"f/9999")));
}

TEST_F(GamePackTest, NamesSharingAHashAreToldApart)
{
    // 400 names of a 16-bit hash: some share one (checked below), so lookups must compare the names.
    std::map<std::string, std::string> files;
    std::map<uint16_t, int> perHash;
    for (int i = 0; i < 400; ++i)
    {
        const std::string name = "n" + std::to_string(i);
        // The content repeats the name, so a lookup that stops at another entry with the same hash
        // returns visibly wrong text.
        files[name] = name;
        ++perHash[GamePackName(vx::misc::Utf8ToWide(name)).Hash()];
    }
    // Fewer distinct hashes than names means that at least two names share one. Without this check
    // the test could pass without meeting a collision.
    ASSERT_LT(perHash.size(), files.size());
    OpenMapped(Build(files));
    for (const auto& [name, content] : files)
    {
        const std::optional<uint32_t> entry = m_Pack.FindEntry(GamePackName(vx::misc::Utf8ToWide(name)));
        ASSERT_TRUE(entry) << name;
        EXPECT_EQ(EntryText(*entry), content);
    }
}

TEST_F(GamePackTest, UnmappedPackAnswersNothing)
{
    const fs::path path = Build({{"a.txt", "a"}});
    ASSERT_TRUE(m_Pack.Open(ToPath(path)));
    EXPECT_FALSE(m_Pack.IsMapped());
    EXPECT_FALSE(m_Pack.FindEntry(GamePackName(u"a.txt")));
    EXPECT_TRUE(m_Pack.List(GamePackName(u"*")).empty());
    // The id comes from the file name and is known after Open, without a mapping.
    EXPECT_EQ(m_Pack.GetId().Text(), "test.pack");
}

TEST_F(GamePackTest, PackSizeOffByOneLogsTheFourHeaderLines)
{
    const fs::path path = Build({{"a.txt", "a"}});
    const uint32_t size = static_cast<uint32_t>(fs::file_size(path));
    // The file itself is intact; only the size in its header is one too large, so the comparison
    // has to be exact.
    Patch(path, CGamePackView::PackSizeOffset, U32(size + 1));
    EXPECT_FALSE(m_Pack.Open(ToPath(path)));

    char sizes[64];
    std::snprintf(sizes, sizeof(sizes), "pack_size: 0x%08X, expect: 0x%08X", size + 1, size);
    // The magic number and the character size are logged too although they match, as a header
    // fault reports all three fields.
    const std::vector<std::string> expected = {path.string() + " is invalid",
                                               "magic: 0x02505856, expect: 0x02505856", sizes,
                                               "char_size: 0x00000002, expect: 0x00000002"};
    std::vector<std::string> logged;
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
    {
        if (line.category == "gamepack" && line.level == 3)
            logged.push_back(line.text);
    }
    // Comparing the whole list checks the order of the lines and that no further error follows
    // them.
    EXPECT_EQ(logged, expected);
    EXPECT_FALSE(m_Pack.IsMapped());
}

// One fault: `bytes` replace what lies at `offset`, counted from the start of the file.
struct SDamage
{
    const char* label;
    std::size_t offset;
    std::vector<uint8_t> bytes;
    std::string line; // the line after "<path> is invalid"
};

// Found by the test library through the argument's type; failures then show the label instead of
// the raw bytes of the struct.
void PrintTo(const SDamage& c, std::ostream* out)
{
    *out << c.label;
}

class GamePackDamageTest : public GamePackTest, public testing::WithParamInterface<SDamage>
{
};

TEST_P(GamePackDamageTest, DamagedTableRefusesThePack)
{
    // Entries "a" and "b": names sort, so swapping the two name records unsorts the table.
    const fs::path path = Build({{"a", "aaaa"}, {"b", "bb"}});
    Patch(path, GetParam().offset, GetParam().bytes);
    EXPECT_FALSE(m_Pack.Open(ToPath(path)));
    EXPECT_EQ(m_Log.Count("gamepack", 3, path.string() + " is invalid"), 1u);
    // The line must name the right entry and the first failing check, so these cases also fix the
    // order in which the checks run.
    EXPECT_EQ(m_Log.Count("gamepack", 3, GetParam().line), 1u) << GetParam().line;
}

// The name record "b" (size 1, capacity 112, hash of "b", spare 0, the unit 'b').
const std::vector<uint8_t> s_NameB = {1, 0, 112, 0, 'b', 0, 0, 0, 'b', 0};

// "SecondNameRepeatsFirst" changes the letter but not the hash, so the hash check reports it
// before the order is looked at. "FirstNameAfterSecond" writes a complete record with a matching
// hash, which leaves "b" in both entries: equal names are refused as well, so the order is strict.
// The fault is reported for entry 1, the later of the pair.
INSTANTIATE_TEST_SUITE_P(
    Faults, GamePackDamageTest,
    testing::Values(SDamage{"TableLongerThanFile",
                            CGamePackView::EntryCountOffset,
                            {3, 0, 0, 0},
                            "entry table of 3 entries does not fit in the file"},
                    // 240 * 0x01111112 is 0xE0 when computed in 32 bits.
                    SDamage{"TableSizeWrapsIn32Bits",
                            CGamePackView::EntryCountOffset,
                            {0x12, 0x11, 0x11, 0x01},
                            "entry table of 17895698 entries does not fit in the file"},
                    SDamage{"NameLength112", s_Entry1, {112, 0}, "entry 1: name longer than 111 units"},
                    SDamage{"Capacity111", s_Entry0 + 2, {111, 0}, "entry 0: name capacity is not 112"},
                    SDamage{"HashZero", s_Entry1 + 4, {0, 0}, "entry 1: name hash is 0"},
                    SDamage{"HashOfB", s_Entry0 + 4, {'b', 0}, "entry 0: name hash does not match the name"},
                    SDamage{"SecondNameRepeatsFirst",
                            s_Entry1 + 8,
                            {'a', 0},
                            "entry 1: name hash does not match the name"},
                    SDamage{"FirstNameAfterSecond", s_Entry0, s_NameB,
                            "entry 1: name does not sort after the previous entry's"}),
    [](const testing::TestParamInfo<SDamage>& info) { return info.param.label; });

TEST_F(GamePackTest, DataOutsideTheFileHidesOnlyItsEntry)
{
    const fs::path path = Build({{"a", "aaaa"}, {"b", "bb"}});
    // The size is 16 below the 32-bit limit, so adding an offset of 16 or more in 32 bits would
    // wrap to a small number and seem to fit.
    Patch(path, s_Entry0 + CGamePackView::DataSizeOffset, U32(0xFFFFFFF0));
    OpenMapped(path);
    EXPECT_EQ(m_Log.CountContaining("entry 'a' has data outside the file"), 1u);
    EXPECT_FALSE(m_Pack.FindEntry(GamePackName(u"a")));
    ASSERT_TRUE(m_Pack.FindEntry(GamePackName(u"b")));
    EXPECT_EQ(EntryText(*m_Pack.FindEntry(GamePackName(u"b"))), "bb");
    // The listing must skip the hidden entry too, or a caller would be given a name that cannot be
    // found.
    EXPECT_EQ(Names(m_Pack.List(GamePackName(u"*"))), std::vector<std::u16string>{u"b"});
}

TEST_F(GamePackTest, MapChecksThePackAgain)
{
    const fs::path path = Build({{"a", "aaaa"}});
    ASSERT_TRUE(m_Pack.Open(ToPath(path)));
    // The file changes between Open and Map, so the result of the first validation no longer
    // holds. The patched field is the name hash, for which 0 is not allowed.
    Patch(path, s_Entry0 + 4, U16(0));
    EXPECT_FALSE(m_Pack.Map());
    EXPECT_EQ(m_Log.Count("gamepack", 3, "entry 0: name hash is 0"), 1u);
    EXPECT_FALSE(m_Pack.IsMapped());
}

// The extension counts: 83 + 5 = 88 characters are refused and 82 + 5 = 87 are accepted, so 87 is
// the longest file name.
TEST_F(GamePackTest, FileNameOf88CharactersIsRefused)
{
    const std::string longName = std::string(83, 'p') + ".pack";
    const fs::path path = Build({{"a", "a"}}, longName);
    EXPECT_FALSE(m_Pack.Open(ToPath(path)));
    EXPECT_EQ(m_Log.Count("gamepack", 3, "String length '" + longName + "' is too long, must be 88 chars"),
              1u);

    const std::string fitting = std::string(82, 'p') + ".pack";
    EXPECT_TRUE(CGamePack().Open(ToPath(Build({{"a", "a"}}, fitting))));
}

// `listed` holds the expected names in table order.
struct SMaskCase
{
    const char16_t* mask;
    std::vector<std::u16string> listed;
};

void PrintTo(const SMaskCase& c, std::ostream* os)
{
    *os << '"' << vx::misc::ToUtf8(c.mask) << '"';
}

class GamePackMaskTest : public GamePackTest, public testing::WithParamInterface<SMaskCase>
{
};

TEST_P(GamePackMaskTest, ListKeepsMatchingEntriesInTableOrder)
{
    // '.' sorts before '/', so "p.q/x.pkg" comes before "p/x.pkg" in the table.
    OpenMapped(Build({{"a.b.pkg", ""}, {"p/x.pkg", ""}, {"p.q/x.pkg", ""}, {"x", ""}, {"xy", ""}}));
    EXPECT_EQ(Names(m_Pack.List(GamePackName(GetParam().mask))), GetParam().listed)
        << vx::misc::ToUtf8(GetParam().mask);
}

// A lone "*" lists everything, but "*.pkg" skips "a.b.pkg" and "p.q/x.pkg", which have an earlier
// dot. "x*" leaves out "x", so the star needs at least one unit there. "*.PKG" finds nothing:
// unlike a lookup key, a mask is not lowered. A backslash in the mask does match a slash.
INSTANTIATE_TEST_SUITE_P(Masks, GamePackMaskTest,
                         testing::Values(SMaskCase{u"*", {u"a.b.pkg", u"p.q/x.pkg", u"p/x.pkg", u"x", u"xy"}},
                                         SMaskCase{u"*.pkg", {u"p/x.pkg"}}, SMaskCase{u"*.PKG", {}},
                                         SMaskCase{u"x*", {u"xy"}}, SMaskCase{u"x?", {u"xy"}},
                                         SMaskCase{u"?", {u"x"}}, SMaskCase{u"p\\*", {u"p/x.pkg"}},
                                         SMaskCase{u"xy", {u"xy"}}));

TEST_F(GamePackTest, FindFilesTreatsDotAsTheTopAndFiltersSubfolders)
{
    OpenMapped(Build({{"data/a.xml", ""}, {"data/sub/b.xml", ""}, {"top.xml", ""}}));
    // The folder varies while the mask stays "*", so differences in the results come from the
    // folder and the recursive flag alone.
    const auto find = [this](const char16_t* folder, bool recursive)
    { return Names(m_Pack.FindFiles(GamePackName(folder), GamePackName(u"*"), recursive)); };
    EXPECT_EQ(find(u".", true), find(u"", true));
    EXPECT_EQ(find(u"", true).size(), 3u);
    EXPECT_EQ(find(u"", false), std::vector<std::u16string>{u"top.xml"});
    EXPECT_EQ(find(u"data", false), std::vector<std::u16string>{u"data/a.xml"});
    // A trailing backslash must not change the folder, nor lead to a doubled separator that
    // matches nothing.
    EXPECT_EQ(find(u"data\\", false), std::vector<std::u16string>{u"data/a.xml"});
    EXPECT_EQ(find(u"data", true), (std::vector<std::u16string>{u"data/a.xml", u"data/sub/b.xml"}));
}

} // namespace
