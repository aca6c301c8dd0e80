/*
 * Builds pack files from small source folders and reads them back, once through the game's file
 * providers and otherwise directly through CGamePackView. The fixture gives each test its own
 * temporary folder, with the sources under "src" and the pack beside them, and one writer that
 * keeps the error and the warnings of its builds. The tests cover the content, the order and
 * alignment of the table, hidden files, the limits on names, and the rule that a refused build
 * leaves nothing behind.
 */
#include "vxpack/PackWriter.h"

#include "support/BinaryFiles.h"
#include "support/TempDir.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/fs/GamePackView.h"
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using vx::fs::CGamePackView;

// The stream is a temporary that closes at the end of its statement, so the content is written out
// before Build reads it. Binary mode keeps the bytes from being translated.
void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class vxpackWriterTest : public testing::Test
{
protected:
    fs::path Source() const { return m_Temp.Path() / "src"; }
    fs::path Out(const char* name = "a.pack") const { return m_Temp.Path() / name; }

    vx::test::CTempDir m_Temp;
    vx::tools::CPackWriter m_Writer;
};

TEST_F(vxpackWriterTest, FilesReadBackByteIdenticalThroughTheGamePackProvider)
{
    // The explicit length 4 keeps the zero byte inside the text; without it the string would end
    // after "b".
    const std::map<std::string, std::string> files = {{"Data/Sub/Deep.XML", "<deep/>"},
                                                      {"b.txt", std::string("b\0e\xff", 4)},
                                                      {"empty.bin", ""},
                                                      {"\xc3\xa9t\xc3\xa9.txt", "summer"}};
    for (const auto& [name, content] : files)
        WriteFile(Source() / name, content);
    const fs::path packFolder = m_Temp.Path() / "packs";
    fs::create_directories(packFolder);
    ASSERT_TRUE(m_Writer.Build(Source(), packFolder / "game.pack")) << m_Writer.GetError();

    vx::fs::CGamePackManager packs;
    vx::fs::CFileAccessProviders::SRoots roots;
    // The pack's folder becomes the working directory, so that the pack can be registered by its
    // bare name.
    roots.workingDir = vx::CPathString(packFolder.u16string());
    const vx::fs::CFileAccessProviders providers(roots, packs);
    packs.Init(providers);
    ASSERT_TRUE(packs.RegisterPackages(vx::IdString("game.pack")));
    for (const auto& [name, content] : files)
    {
        vx::fs::CFileData data;
        // Asks with the original spelling, such as "Data/Sub/Deep.XML", although the table holds
        // lower case names.
        ASSERT_TRUE(
            providers.ReadFile(vx::CPathString(vx::misc::Utf8ToWide(name), vx::LocationGamePacks), data))
            << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data), data.size), content) << name;
    }
}

TEST_F(vxpackWriterTest, TableIsSortedLowerCaseWithAlignedDataAndIdenticalOnRebuild)
{
    for (const char* name : {"Zeta.txt", "alpha/Beta.txt", "alpha.txt", "_x"})
        WriteFile(Source() / name, name);

    ASSERT_TRUE(m_Writer.Build(Source(), Out())) << m_Writer.GetError();
    const std::vector<uint8_t> bytes = vx::test::ReadBinaryFile(Out());
    const CGamePackView view(bytes.data(), bytes.size());
    ASSERT_EQ(view.Validate().fault, CGamePackView::EFault::None);
    // Names are sorted after lowering: "_" (0x5F) comes before "z" (0x7A) but would follow "Z"
    // (0x5A). "alpha.txt" precedes "alpha/beta.txt" because "." is 0x2E and "/" is 0x2F.
    const std::vector<std::u16string> expected = {u"_x", u"alpha.txt", u"alpha/beta.txt", u"zeta.txt"};
    ASSERT_EQ(view.GetEntryCount(), expected.size());
    for (uint32_t entry = 0; entry < expected.size(); ++entry)
    {
        EXPECT_EQ(view.GetName(entry), expected[entry]);
        EXPECT_EQ(view.GetDataOffset(entry) % 16, 0u);
    }
    EXPECT_FALSE(fs::exists(Out().string() + ".tmp"));

    // The same writer builds again under another name, so neither the output name nor anything
    // left from the first build may reach the bytes.
    ASSERT_TRUE(m_Writer.Build(Source(), Out("b.pack")));
    EXPECT_EQ(vx::test::ReadBinaryFile(Out("b.pack")), bytes);
}

TEST_F(vxpackWriterTest, HiddenFilesAndFoldersAreLeftOut)
{
    WriteFile(Source() / "kept.txt", "k");
    WriteFile(Source() / ".hidden", "h");
    // The file's own name has no dot; it is left out because its folder is hidden.
    WriteFile(Source() / ".git" / "config", "c");
    ASSERT_TRUE(m_Writer.Build(Source(), Out()));
    const std::vector<uint8_t> bytes = vx::test::ReadBinaryFile(Out());
    const CGamePackView view(bytes.data(), bytes.size());
    ASSERT_EQ(view.GetEntryCount(), 1u);
    EXPECT_EQ(view.GetName(0), u"kept.txt");
}

TEST_F(vxpackWriterTest, EmptyFolderGivesPackWithoutEntries)
{
    fs::create_directories(Source());
    ASSERT_TRUE(m_Writer.Build(Source(), Out()));
    const std::vector<uint8_t> bytes = vx::test::ReadBinaryFile(Out());
    const CGamePackView view(bytes.data(), bytes.size());
    EXPECT_EQ(view.Validate().fault, CGamePackView::EFault::None);
    EXPECT_EQ(bytes.size(), CGamePackView::HeaderSize);
}

struct SRefusedCase
{
    // Also serves as the test's name suffix, so it must be unique and hold only letters, digits
    // and underscores.
    const char* label;
    std::vector<std::string> files;
    std::string namedInError;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the case.
void PrintTo(const SRefusedCase& c, std::ostream* out)
{
    *out << c.label;
}

class vxpackWriterRefusalTest : public vxpackWriterTest, public testing::WithParamInterface<SRefusedCase>
{
};

TEST_P(vxpackWriterRefusalTest, RefusesNamingTheFileAndLeavesNoPack)
{
    for (const std::string& name : GetParam().files)
        WriteFile(Source() / name, "x");
    EXPECT_FALSE(m_Writer.Build(Source(), Out()));
    EXPECT_NE(m_Writer.GetError().find(GetParam().namedInError), std::string::npos) << m_Writer.GetError();
    EXPECT_FALSE(fs::exists(Out()));
    // Neither the pack nor its temporary file may remain after a refusal.
    EXPECT_FALSE(fs::exists(Out().string() + ".tmp"));
}

// 112 units is the first length refused; the test below shows that 111 still fits. The first case
// needs a file system that tells "A.txt" from "a.txt".
INSTANTIATE_TEST_SUITE_P(
    Cases, vxpackWriterRefusalTest,
    testing::Values(SRefusedCase{"SameNameAfterLowering", {"A.txt", "a.txt"}, "a.txt"},
                    SRefusedCase{"NameOf112Units", {std::string(112, 'n')}, std::string(112, 'n')},
                    SRefusedCase{"NameNotUtf8", {"bad\xff.txt"}, "bad\xff.txt"}),
    [](const testing::TestParamInfo<SRefusedCase>& info) { return info.param.label; });

TEST_F(vxpackWriterTest, NameOf111UnitsFits)
{
    WriteFile(Source() / std::string(111, 'n'), "x");
    EXPECT_TRUE(m_Writer.Build(Source(), Out())) << m_Writer.GetError();
}

TEST_F(vxpackWriterTest, WarnsAboutPackagesThatWouldNotBeRegistered)
{
    WriteFile(Source() / "p" / "x.pkg", "");
    WriteFile(Source() / "p.q" / "y.pkg", "");
    // A package that would not be registered is only a warning, so the build still succeeds.
    ASSERT_TRUE(m_Writer.Build(Source(), Out("game.pack")));
    ASSERT_EQ(m_Writer.GetWarnings().size(), 1u);
    EXPECT_NE(m_Writer.GetWarnings()[0].find("p.q/y.pkg"), std::string::npos);

    ASSERT_TRUE(m_Writer.Build(Source(), Out("other.pack")));
    // The sources are unchanged. A plain repeat would give one warning, or two if they add up over
    // builds, so three shows that the pack's name matters as well.
    EXPECT_EQ(m_Writer.GetWarnings().size(), 3u);
}

} // namespace
