/*
 * Builds packages from XML manifests and checks them at three levels: the raw bytes, the assets
 * that the engine's CPackage hands out when it loads them, and the exit code of the command line
 * tool. The fixture installs its own resource manager as the global one for the length of a test,
 * and CCapturingFactory stands in for the real asset factories by recording what it receives.
 * Other tests look at single steps of the builder: the refusal messages, the search through a
 * profile's root, and the ordering of assets by the names they look up.
 */
#include "vxpkg/PackageBuilder.h"

#include "support/BinaryFiles.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/Package.h"
#include "vx/res/PackageLayout.h"
#include "vx/res/ResourceFactory.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlAssetDesc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace
{

namespace fsys = std::filesystem;
using namespace vx;
using namespace vx::res;
using vx::tools::CPackageBuilder;
using L = SPackageLayout;

const fsys::path Fixture = fsys::path(VXPKG_FIXTURES) / "basic" / "manifest.xml";

// Goes through the binary reader, so line ends stay as they are on disk and the text can be
// compared byte for byte with a package block.
std::string ReadText(const fsys::path& path)
{
    const std::vector<uint8_t> bytes = test::ReadBinaryFile(path);
    return {bytes.begin(), bytes.end()};
}

// Takes every asset and keeps its head and where its blocks point.
class CCapturingFactory final : public CResourceFactory
{
public:
    struct SAsset
    {
        SAssetDescHead head;
        // Descriptors only, not the bytes: they are good for as long as the buffer that the
        // package was loaded from.
        std::vector<fs::CFileData> blocks;
    };

    // These two types are the ones that occur in the fixture's package.
    CCapturingFactory() : CResourceFactory({&AssetTypeFile, &AssetTypeGui}) {}

    // Copies the descriptors out, since data is destroyed on return. The array and its count
    // become a vector through the pair of pointers.
    Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) override
    {
        assets.push_back({record.Head(), {data->blocks, data->blocks + data->blockCount}});
        return ResOk;
    }
    bool HasResource(const IdString&) const override { return false; }
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString&, const IdString&, const IdString&) override
    {
        return nullptr;
    }
    Result ReleaseResource(const IdString&) override { return ResOk; }
    Result ReleaseAll() override { return ResOk; }

    std::vector<SAsset> assets;
};

class vxpkgBuilderTest : public testing::Test
{
protected:
    // The members are already constructed when this body runs, and the destructor's body runs
    // before they are destroyed, so the global pointer never refers to a dead manager.
    vxpkgBuilderTest() { g_ResourceManager = &m_Manager; }
    ~vxpkgBuilderTest() override { g_ResourceManager = nullptr; }

    // Writing a name again replaces the file, which the refusal test uses to run its cases through
    // one "manifest.xml".
    fsys::path Write(const std::string& name, const std::string& text)
    {
        const fsys::path path = m_Temp.Path() / name;
        fsys::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    vx::test::CTempDir m_Temp;
    CResourceManager m_Manager;
    CPackageBuilder m_Builder;
};

TEST_F(vxpkgBuilderTest, RoundTripReadsEveryHeadIdHashAndBlockBack)
{
    const fsys::path out = m_Temp.Path() / "basic.pkg";
    ASSERT_TRUE(m_Builder.Build(Fixture, out)) << m_Builder.GetError();
    const std::vector<uint8_t> bytes = test::ReadBinaryFile(out);
    const misc::CByteView view(bytes.data(), bytes.size());
    EXPECT_EQ(view.U32(0), 0x01475856u);
    EXPECT_EQ(view.U8(L::ProfileCountOffset), 2u);
    EXPECT_EQ(view.U8(L::FlagsOffset), 1u);
    EXPECT_EQ(view.U32(L::DescBaseOffset) % 8, 0u);
    // Every identifier record holds its own hash.
    const uint64_t aliasTable = L::HeaderSize + 2 * L::ProfileRecordSize(2);
    // The records are the package id, the first identifier of each of the two profile records and,
    // after the alias table's first 4 bytes, two identifiers 96 bytes apart.
    for (const uint64_t record :
         {uint64_t{L::PackageIdOffset}, uint64_t{L::HeaderSize}, L::HeaderSize + L::ProfileRecordSize(2),
          aliasTable + 4, aliasTable + 4 + 96})
    {
        // A record has its length in 16 bits at 0, its hash at 4 and its text from 8. The hash is
        // computed anew from the text and compared with the stored one.
        const IdString id(
            std::string_view(reinterpret_cast<const char*>(&bytes[record + 8]), view.U16(record)));
        EXPECT_EQ(view.U16(record + 4), id.Hash()) << id.CStr();
    }

    // Nothing else here passes the factory to the manager: constructing it while the global
    // manager is set is enough to receive the assets, so it must exist before Load.
    CCapturingFactory factory;
    // Describes the buffer as a view, so the blocks can point into it instead of being copies. The
    // buffer has to outlive the package.
    const fs::CFileData mapping{bytes.data(), static_cast<uint32_t>(bytes.size()), fs::FileDataView};
    const std::map<std::string, std::string> menus = {{"Windows", "large"}, {"Tablet", "small"}};
    // Both profiles come from one package file; the word expected in the menu's first block tells
    // which variant was loaded.
    for (const auto& [profile, size] : menus)
    {
        // The factory is shared by both rounds, so the assets of the first would otherwise be
        // counted in the second.
        factory.assets.clear();
        CPackage package(m_Manager, IdString(profile.c_str()), CPathString());
        ASSERT_EQ(package.LoadHeader(mapping), ResOk);
        EXPECT_EQ(package.GetId(), IdString("basic_package"));
        ASSERT_EQ(package.Load(false), ResOk);
        ASSERT_EQ(factory.assets.size(), 2u);

        const auto& levels = factory.assets[0];
        EXPECT_EQ(levels.head.id, IdString("levels"));
        EXPECT_EQ(levels.head.type, AssetTypeFile);
        EXPECT_EQ(levels.head.firstFile, IdString("config/levels.xml"));
        EXPECT_TRUE(levels.head.secondFile.IsEmpty());
        EXPECT_EQ(levels.head.packageId, IdString("basic_package"));
        EXPECT_EQ(levels.head.flags, 0u);
        ASSERT_EQ(levels.blocks.size(), 1u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(levels.blocks[0].data), levels.blocks[0].size),
                  ReadText(Fixture.parent_path() / "config/levels.xml"));

        const auto& menu = factory.assets[1];
        EXPECT_EQ(menu.head.type, AssetTypeGui);
        EXPECT_EQ(menu.head.secondFile, IdString("gui/templates.xml"));
        ASSERT_EQ(menu.blocks.size(), 2u);
        EXPECT_NE(
            std::string(reinterpret_cast<const char*>(menu.blocks[0].data), menu.blocks[0].size).find(size),
            std::string::npos);
        // Each block has to lie wholly inside the package's bytes and be marked as a view, which
        // shows that loading made no copies.
        for (const auto& asset : factory.assets)
        {
            for (const fs::CFileData& block : asset.blocks)
            {
                EXPECT_GE(block.data, bytes.data());
                EXPECT_LE(block.data + block.size, bytes.data() + bytes.size());
                EXPECT_EQ(block.kind, fs::FileDataView);
            }
        }
        package.Unload(false, false);
    }
}

TEST_F(vxpkgBuilderTest, TwoBuildsAreIdentical)
{
    ASSERT_TRUE(m_Builder.Build(Fixture, m_Temp.Path() / "a.pkg")) << m_Builder.GetError();
    ASSERT_TRUE(m_Builder.Build(Fixture, m_Temp.Path() / "b.pkg")) << m_Builder.GetError();
    // Equal bytes under different output names show that the result depends on the sources alone
    // and not on the name or the builder's earlier run.
    EXPECT_EQ(test::ReadBinaryFile(m_Temp.Path() / "a.pkg"), test::ReadBinaryFile(m_Temp.Path() / "b.pkg"));
    EXPECT_FALSE(fsys::exists(m_Temp.Path() / "a.pkg.tmp"));
}

TEST_F(vxpkgBuilderTest, RefusalsNameElementAndId)
{
    const std::string head = "<?xml version=\"1.0\"?>\n<package id=\"p\"><profile name=\"W\"/>";
    // One character more than the 87 that an identifier can hold. A refused id cannot name its
    // element, so that case expects "File ''".
    const std::string longName(88, 'n');
    const struct
    {
        std::string manifest;
        std::string error;
    } cases[] = {
        {head + "<File id='a' file='src.txt'/><File id='a' file='src.txt'/></package>",
         "File 'a': duplicate id"},
        {head + "<File id='" + longName + "' file='src.txt'/></package>",
         "File '': attribute 'id' has 88 or more characters"},
        {head + "<File id='a' file='" + longName + "'/></package>",
         "File 'a': attribute 'file' has 88 or more characters"},
        {head + "<Sprite id='a' file='src.txt'/></package>", "unknown element 'Sprite'"},
        {head + "<File id='a' file='none.txt'/></package>", "File 'a': missing source 'none.txt'"},
        {head + "</package>", "package 'p' is empty"},
        {"<?xml version=\"1.0\"?>\n<package id=\"p\"><File id='a' file='src.txt'/></package>",
         "package 'p' has no profile"},
        {head + "<alias name='T' profile='X'/><File id='a' file='src.txt'/></package>",
         "alias 'T': names no profile 'X'"},
        {head + "<Clip id='c' file='_b_bad.xml'/></package>",
         "Clip 'c': clip 'bad.xml': a sub-record outside an object (element 'kp')"},
        {head + "<Clip id='c' file='bad.xml'/></package>", "Clip 'c': clip 'bad.xml': a sub-record outside"},
        {head + "<File file='src.txt'/></package>", "File '': no id"},
        {head + "<File id='a' file='src.txt'", "is not well-formed XML"},
    };
    // Both sources exist before the first case, so that a case fails for its own reason and not
    // for a missing file. The "_b_bad.xml" case reads "bad.xml" too: the prefix is not part of the
    // file's name.
    Write("src.txt", "source");
    Write("bad.xml", "<?xml version=\"1.0\"?>\n<Clip><kp/></Clip>");
    for (const auto& c : cases)
    {
        const fsys::path manifest = Write("manifest.xml", c.manifest);
        EXPECT_FALSE(m_Builder.Build(manifest, m_Temp.Path() / "out.pkg")) << c.error;
        EXPECT_NE(m_Builder.GetError().find(c.error), std::string::npos) << m_Builder.GetError();
        // The output path is the same for all cases, so a package left by one refusal would fail
        // the later ones as well.
        EXPECT_FALSE(fsys::exists(m_Temp.Path() / "out.pkg"));
    }
}

TEST_F(vxpkgBuilderTest, ProfileRootIsSearchedFirst)
{
    Write("small/a.txt", "small");
    Write("a.txt", "plain");
    const fsys::path manifest = Write(
        "manifest.xml", "<?xml version=\"1.0\"?>\n<package id=\"p\"><profile name=\"W\"/><profile name=\"S\" "
                        "root=\"small/\"/><File id='a' file='a.txt'/></package>");
    tools::SPackageContent content;
    ASSERT_TRUE(m_Builder.Describe(manifest, content)) << m_Builder.GetError();
    ASSERT_EQ(content.assets.size(), 2u);
    // The first index is the profile, the second the asset. "W" has no root and gets the plain
    // file, while "S" finds "small/a.txt" before "a.txt".
    EXPECT_EQ(*content.assets[0][0].blocks[0], std::vector<uint8_t>({'p', 'l', 'a', 'i', 'n'}));
    EXPECT_EQ(*content.assets[1][0].blocks[0], std::vector<uint8_t>({'s', 'm', 'a', 'l', 'l'}));
}

// Entry i of the lookups names what asset i needs, and the result holds indices, not ids. The
// expected orders come from taking the first asset in the list whose needs are met, again and
// again. If "a" needs "d" and "b" needs "a", then "c" and "d" go first, followed by "a" and "b",
// which gives 2, 3, 0, 1.
TEST_F(vxpkgBuilderTest, OrderPutsNamedAssetsFirstStablyAndRefusesCycles)
{
    const auto ids = [](std::initializer_list<const char*> names)
    {
        std::vector<IdString> out;
        for (const char* name : names)
            out.emplace_back(name);
        return out;
    };
    const struct
    {
        std::vector<std::vector<IdString>> lookups;
        bool ordered;
        std::vector<size_t> order;
    } cases[] = {
        {{{}, {}, {}, {}}, true, {0, 1, 2, 3}},
        {{ids({"c"}), {}, {}, {}}, true, {1, 2, 0, 3}},
        {{ids({"d"}), ids({"a"}), {}, {}}, true, {2, 3, 0, 1}},
        {{ids({"outside"}), {}, {}, {}}, true, {0, 1, 2, 3}},
        {{ids({"b"}), ids({"a"}), {}, {}}, false, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<size_t> order;
        // A fresh builder for each case, so that the error read below can come only from this
        // case.
        CPackageBuilder builder;
        EXPECT_EQ(builder.OrderAssets(ids({"a", "b", "c", "d"}), c.lookups, order), c.ordered);
        if (c.ordered)
            EXPECT_EQ(order, c.order);
        else
            EXPECT_NE(builder.GetError().find("cycle"), std::string::npos);
    }
    CPackageBuilder builder;
    std::vector<size_t> order;
    // A name outside the package does not affect the order, but it gives a warning, since the
    // builder cannot place that asset first.
    builder.OrderAssets(ids({"a"}), {ids({"outside"})}, order);
    ASSERT_EQ(builder.GetWarnings().size(), 1u);
    EXPECT_NE(builder.GetWarnings()[0].find("'outside'"), std::string::npos);
}

// The arguments are passed on as one string, so the caller does any quoting that a path needs.
int RunVxpkg(const std::string& arguments, std::string& output)
{
    return vx::test::RunCommand(std::string(VXPKG_EXE) + " " + arguments, output);
}

TEST_F(vxpkgBuilderTest, CommandLineBuildsAndRefusesWithNonZeroExit)
{
    std::string output;
    const fsys::path out = m_Temp.Path() / "out.pkg";
    EXPECT_EQ(RunVxpkg("build " + Fixture.string() + " " + out.string(), output), 0) << output;
    // The size check turns a short or empty file into a failed comparison instead of a read past
    // its end. Index 3 holds the top byte of the 0x01475856 checked in the round trip test.
    EXPECT_EQ(test::ReadBinaryFile(out).size() > 4 ? test::ReadBinaryFile(out)[3] : 0, 1);

    Write("src.txt", "x");
    const fsys::path twin =
        Write("twin.xml", "<?xml version=\"1.0\"?>\n<package id=\"p\"><profile name=\"W\"/>"
                          "<File id='same' file='src.txt'/><File id='same' file='src.txt'/>"
                          "</package>");
    // Emptied so that a match below can come only from the next run.
    output.clear();
    EXPECT_NE(RunVxpkg("build " + twin.string() + " " + (m_Temp.Path() / "twin.pkg").string(), output), 0);
    EXPECT_NE(output.find("'same'"), std::string::npos) << output;
    output.clear();
    // An unknown command is refused like a failed build, with a non-zero exit, and prints the
    // usage text.
    EXPECT_NE(RunVxpkg("pack", output), 0);
    EXPECT_NE(output.find("usage"), std::string::npos);
}

} // namespace
