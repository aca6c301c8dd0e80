/*
 * Runs the pack manager against real pack files that each test builds in a temporary folder. A
 * test writes its packs first, then calls Init with providers for the work folder and, in one
 * case, the common folder, because the packs must be on disk when Init looks for them.
 * RegisterPackages then maps a pack by id and hands its package entries to the registrar, and
 * UnregisterPackages takes them back and unmaps the pack. The outcome is checked through file
 * reads, the captured log and the calls the recording registrar has noted.
 */
#include "vx/fs/GamePackManager.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "vx/fs/FileAccessProviders.h"
#include "vxpack/PackWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using vx::CPathString;
using vx::IdString;
using vx::fs::CFileAccessProviders;
using vx::fs::CFileData;
using vx::fs::CGamePackManager;

// Any result other than 0 counts as a refusal here; 0 is what the registrar below returns on
// success.
constexpr uint32_t s_StillInUse = 0x81000003;

// Records what it is handed; ids are "pkg<n>". Ids in `refused` are refused once on unregistering.
class CRecordingRegistrar final : public vx::fs::IPackageRegistrar
{
public:
    // Copies the bytes into a string, so the record does not depend on the mapping staying alive.
    // The id is made after the insertion, so the first package becomes "pkg1", not "pkg0".
    uint32_t RegisterPackage(const CFileData& data, IdString& id) override
    {
        registered.emplace_back(reinterpret_cast<const char*>(data.data), data.size);
        id = ("pkg" + std::to_string(registered.size())).c_str();
        return 0;
    }

    uint32_t UnregisterPackage(const IdString& id) override
    {
        const std::string text(id.Text());
        // Erasing is both the test and the one-time effect: the first attempt for a listed id
        // removes it and fails, the next one succeeds. A refused attempt is not added to
        // `unregistered`.
        if (refused.erase(text) != 0)
            return s_StillInUse;
        unregistered.push_back(text);
        return 0;
    }

    std::vector<std::string> registered; // the packages' contents, in the order handed over
    std::vector<std::string> unregistered;
    std::set<std::string> refused;
};

class GamePackManagerTest : public testing::Test
{
protected:
    // Both folders exist in every test, even where the providers are later made without the common
    // root.
    GamePackManagerTest()
    {
        fs::create_directories(Work());
        fs::create_directories(Common());
    }

    fs::path Work() const { return m_Temp.Path() / "work"; }
    fs::path Common() const { return m_Temp.Path() / "common"; }

    // Packs `files` (name -> content) into `out`. The assertion is fatal only to this helper: a
    // failed build marks the test as failed, but the test body still goes on.
    void BuildPack(const fs::path& out, const std::map<std::string, std::string>& files)
    {
        const fs::path source = m_Temp.Path() / "src";
        // The source folder is shared by the packs of one test, so without this removal the second
        // pack would also contain the files of the first.
        fs::remove_all(source);
        fs::create_directories(source);
        for (const auto& [name, content] : files)
        {
            fs::create_directories((source / name).parent_path());
            // The stream is a temporary that closes at the end of the statement, so the content is
            // on disk before the writer reads it.
            std::ofstream(source / name, std::ios::binary) << content;
        }
        fs::create_directories(out.parent_path());
        vx::tools::CPackWriter writer;
        ASSERT_TRUE(writer.Build(source, out)) << writer.GetError();
    }

    // Without the common folder `commonData` stays as default-constructed, which stands for an
    // application that has no such root.
    CFileAccessProviders MakeProviders(bool withCommon)
    {
        CFileAccessProviders::SRoots roots;
        roots.workingDir = CPathString(Work().u16string());
        if (withCommon)
            roots.commonData = CPathString(Common().u16string());
        return CFileAccessProviders(roots, m_Manager);
    }

    // Reads through the manager, so a pack has to be registered first. A failed read becomes a
    // marker text, which makes a comparison fail with a readable message.
    std::string Read(const char16_t* path)
    {
        CPathString name(path);
        CFileData data;
        if (!m_Manager.ReadFile(name, data))
            return "<missing>";
        return std::string(reinterpret_cast<const char*>(data.data), data.size);
    }

    vx::test::CTempDir m_Temp;
    vx::test::CLogCapture m_Log;
    CGamePackManager m_Manager;
    CRecordingRegistrar m_Registrar;
};

// The id is the bare file name, so the pack in "work/sub" clashes with the one in "common" despite
// the different folder. The contents differ to show which of them was kept.
TEST_F(GamePackManagerTest, SamePackInBothFoldersKeepsTheCommonOne)
{
    BuildPack(Common() / "game.pack", {{"a.txt", "common"}});
    BuildPack(Work() / "sub" / "game.pack", {{"a.txt", "work"}});
    const CFileAccessProviders providers = MakeProviders(true);
    m_Manager.Init(providers);

    EXPECT_EQ(m_Log.Count("res", 3, "Gamepack 'game.pack' has non unique id"), 1u);
    ASSERT_TRUE(m_Manager.RegisterPackages(IdString("game.pack")));
    EXPECT_EQ(Read(u"a.txt"), "common");
}

// An application started again in the same process initialises the manager again.
TEST_F(GamePackManagerTest, ASecondInitFindsEachPackOnce)
{
    BuildPack(Work() / "game.pack", {{"a.txt", "work"}});
    const CFileAccessProviders providers = MakeProviders(false);
    m_Manager.Init(providers);
    ASSERT_TRUE(m_Manager.RegisterPackages(IdString("game.pack")));
    m_Manager.UnregisterPackages(IdString("game.pack"));

    // The first Init's packs must not count as duplicates of the ones found now, and the id must
    // still lead to a pack that can be mapped and read.
    m_Manager.Init(providers);
    EXPECT_EQ(m_Log.CountContaining("non unique id"), 0u);
    ASSERT_TRUE(m_Manager.RegisterPackages(IdString("game.pack")));
    EXPECT_EQ(Read(u"a.txt"), "work");
}

TEST_F(GamePackManagerTest, WithoutCommonRootEachPackIsFoundOnce)
{
    BuildPack(Work() / "game.pack", {{"a.txt", "work"}});
    const CFileAccessProviders providers = MakeProviders(false);
    m_Manager.Init(providers);
    EXPECT_EQ(m_Log.CountContaining("non unique id"), 0u);
    ASSERT_TRUE(m_Manager.RegisterPackages(IdString("game.pack")));
    EXPECT_EQ(Read(u"a.txt"), "work");
}

TEST_F(GamePackManagerTest, BrokenPackIsLoggedAndLeftOut)
{
    BuildPack(Work() / "broken.pack", {{"a.txt", "a"}});
    // Opening for reading and writing keeps the rest of the file, so just the first byte changes.
    // It belongs to the magic number, whose lowest byte is 0x56 ('V'); 'W' makes it 0x57.
    std::fstream(Work() / "broken.pack", std::ios::binary | std::ios::in | std::ios::out).put('W');
    const CFileAccessProviders providers = MakeProviders(false);
    m_Manager.Init(providers);
    const std::string path = (Work() / "broken.pack").string();
    // Two layers report the fault: the pack says what is wrong, then the manager says that it
    // gives the pack up.
    EXPECT_EQ(m_Log.Count("gamepack", 3, path + " is invalid"), 1u);
    EXPECT_EQ(m_Log.Count("GamePackManager", 3, "can't init gamepack " + path), 1u);
    EXPECT_EQ(m_Manager.GetPack(IdString("broken.pack")), nullptr);
    EXPECT_FALSE(m_Manager.RegisterPackages(IdString("broken.pack")));
}

TEST_F(GamePackManagerTest, OnlyMappedPacksAnswer)
{
    BuildPack(Work() / "game.pack", {{"Data/Sub/Deep.xml", "deep"}});
    const CFileAccessProviders providers = MakeProviders(false);
    m_Manager.Init(providers);
    CPathString path(u"data/sub/deep.xml");
    // Init makes the pack known but does not map it, so its files are not found yet.
    EXPECT_FALSE(m_Manager.IsFileExists(path));

    ASSERT_TRUE(m_Manager.RegisterPackages(IdString("game.pack")));
    // No registrar was set in this test. That is logged, yet registering succeeds and the pack is
    // mapped.
    EXPECT_EQ(m_Log.CountContaining("no package registrar"), 1u);
    CPathString backslashes(u"DATA\\Sub\\deep.XML");
    EXPECT_TRUE(m_Manager.IsFileExists(backslashes));
    // The lookup changes the caller's path: backslashes become slashes, while the letter case
    // stays as given even though matching ignores it.
    EXPECT_EQ(backslashes.Text(), u"DATA/Sub/deep.XML");
    EXPECT_EQ(Read(u"data\\sub\\deep.xml"), "deep");
    // An entry name holds at most 111 units, so 112 is the shortest length that cannot match.
    CPathString tooLong(std::u16string(112, u'a'));
    EXPECT_FALSE(m_Manager.IsFileExists(tooLong));

    m_Manager.UnregisterPackages(IdString("game.pack"));
    EXPECT_FALSE(m_Manager.IsFileExists(path));
}

TEST_F(GamePackManagerTest, RegistersOnlyPackageEntriesInTableOrderAndUnregistersOldestFirst)
{
    BuildPack(Work() / "game.pack",
              {{"a.txt", "text"}, {"p/x.pkg", "X"}, {"p/b.pkg", "B"}, {"p.q/y.pkg", "Y"}, {"z.pkg", "Z"}});
    const CFileAccessProviders providers = MakeProviders(false);
    m_Manager.Init(providers);
    m_Manager.SetPackageRegistrar(&m_Registrar);

    ASSERT_TRUE(m_Manager.RegisterPackages(IdString("game.pack")));
    // Table order is by name, not by the order of the list above, so "p/b.pkg" comes before
    // "p/x.pkg". "p.q/y.pkg" is expected to be left out although it ends in ".pkg"; its folder
    // name contains a dot.
    EXPECT_EQ(m_Registrar.registered, (std::vector<std::string>{"B", "X", "Z"}));
    m_Manager.UnregisterPackages(IdString("game.pack"));
    EXPECT_EQ(m_Registrar.unregistered, (std::vector<std::string>{"pkg1", "pkg2", "pkg3"}));
    EXPECT_FALSE(m_Manager.GetPack(IdString("game.pack"))->IsMapped());
}

TEST_F(GamePackManagerTest, RefusedUnregistrationKeepsTheMapping)
{
    BuildPack(Work() / "game.pack", {{"a.pkg", "A"}, {"b.pkg", "B"}});
    const CFileAccessProviders providers = MakeProviders(false);
    m_Manager.Init(providers);
    m_Manager.SetPackageRegistrar(&m_Registrar);
    ASSERT_TRUE(m_Manager.RegisterPackages(IdString("game.pack")));

    // The first attempt takes back "pkg1" and fails on "pkg2". One package still in use is enough
    // to keep the whole pack mapped, since its data lies in the mapping.
    m_Registrar.refused = {"pkg2"};
    m_Manager.UnregisterPackages(IdString("game.pack"));
    EXPECT_TRUE(m_Manager.GetPack(IdString("game.pack"))->IsMapped());
    EXPECT_EQ(m_Log.CountContaining("stays mapped"), 1u);
    EXPECT_EQ(Read(u"b.pkg"), "B");

    m_Manager.UnregisterPackages(IdString("game.pack"));
    // The second attempt deals with what was left: "pkg1" appears once, so it was not handed to
    // the registrar again.
    EXPECT_EQ(m_Registrar.unregistered, (std::vector<std::string>{"pkg1", "pkg2"}));
    EXPECT_FALSE(m_Manager.GetPack(IdString("game.pack"))->IsMapped());
}

// Init is not called, so the manager knows no packs. Registering reports failure, unregistering
// does nothing, and GetPack returns null, which callers have to check.
TEST_F(GamePackManagerTest, UnknownPackIdsAreRefusedOrIgnored)
{
    EXPECT_FALSE(m_Manager.RegisterPackages(IdString("game.pack")));
    m_Manager.UnregisterPackages(IdString("game.pack"));
    EXPECT_EQ(m_Manager.GetPack(IdString("game.pack")), nullptr);
}

} // namespace
