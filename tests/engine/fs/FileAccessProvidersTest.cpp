/*
 * Reads and lists files through CFileAccessProviders, which puts several places behind one
 * relative path. The search list holds the common data folder, if it has a root, and then the
 * working directory. A path without a location is tried in that order, a path with one goes to the
 * matching provider, and an explicit list position overrides both. Bytes arrive in a CFileData
 * whose kind tells ReleaseFileData how to give them back, so a successful read has to be followed
 * by one release.
 */
#include "vx/fs/FileAccessProviders.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "vx/core/Settings.h"
#include "vx/fs/GamePackManager.h"
#include "vx/fs/ReleaseFileData.h"
#include "vx/fs/SettingsXml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using vx::CPathString;
using vx::fs::CFileAccessProviders;
using vx::fs::CFileData;
using vx::fs::CFileEntry;

class FileAccessProvidersTest : public testing::Test
{
protected:
    FileAccessProvidersTest()
    {
        fs::create_directories(Work());
        fs::create_directories(Common());
    }

    fs::path Work() const { return m_Temp.Path() / "work"; }
    fs::path Common() const { return m_Temp.Path() / "common"; }

    static void Write(const fs::path& path, const std::string& content)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // Without a common root that provider is left out of the list, and the working directory moves
    // up to position 0.
    CFileAccessProviders MakeProviders(bool withCommon)
    {
        CFileAccessProviders::SRoots roots;
        roots.workingDir = CPathString(Work().u16string() + u"/");
        if (withCommon)
            roots.commonData = CPathString(Common().u16string());
        return CFileAccessProviders(roots, m_Packs);
    }

    // The file's text read through the providers, released again; "<missing>" when it cannot be read.
    static std::string Read(const CFileAccessProviders& providers, const CPathString& path)
    {
        CFileData data;
        if (!providers.ReadFile(path, data))
            return "<missing>";
        // The text is built with an explicit size, as file data need not end in a zero byte, and
        // it is copied before the buffer is released.
        std::string text(reinterpret_cast<const char*>(data.data), data.size);
        EXPECT_EQ(vx::fs::ReleaseFileData(&data), 0u);
        return text;
    }

    vx::test::CTempDir m_Temp;
    vx::test::CLogCapture m_Log;
    vx::fs::CGamePackManager m_Packs;
};

TEST_F(FileAccessProvidersTest, CommonFolderTakesThePlaceOfTheWorkingDirectory)
{
    Write(Common() / "both.txt", "common");
    Write(Work() / "both.txt", "work");
    Write(Work() / "work.txt", "work only");
    const CFileAccessProviders providers = MakeProviders(true);

    EXPECT_EQ(Read(providers, CPathString(u"both.txt")), "common");
    // Forgets what the first read logged, so that the count below covers one read only.
    m_Log.Clear();
    EXPECT_EQ(Read(providers, CPathString(u"work.txt")), "work only");
    // The single failed open is the try in the common folder; the working directory then has the
    // file.
    EXPECT_EQ(m_Log.CountContaining("open \""), 1u);
    EXPECT_EQ(Read(providers, CPathString(u"nowhere.txt")), "<missing>");
}

TEST_F(FileAccessProvidersTest, SettingsLoadXmlReadsTheCommonFolderFirst)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Write(Common() / "options.xml", declaration + "<options from=\"common\"/>");
    Write(Work() / "options.xml", declaration + "<options from=\"work\"/>");
    const CFileAccessProviders providers = MakeProviders(true);
    vx::core::CSettings settings;
    // Loading settings goes through the same search, so the common file hides the one in the
    // working directory.
    ASSERT_TRUE(vx::fs::LoadSettingsXml(settings, CPathString(u"options.xml"), providers));
    EXPECT_EQ(settings.FindChild(vx::IdString("options"), false)->GetString(vx::IdString("from")), "common");
    EXPECT_FALSE(vx::fs::LoadSettingsXml(settings, CPathString(u"missing.xml"), providers));
}

TEST_F(FileAccessProvidersTest, ListingGivesCommonEntriesFirstMarkedWithTheirProvider)
{
    Write(Common() / "packages" / "c.pkg", "c");
    Write(Common() / "packages" / ".hidden.pkg", "");
    Write(Work() / "packages" / "w.pkg", "w");
    Write(Work() / "packages" / "w.txt", "");
    const CFileAccessProviders providers = MakeProviders(true);

    std::vector<CFileEntry> entries;
    // Unlike a read, a listing does not stop at the first provider that has something: it collects
    // from both. The mask drops "w.txt", and the dotfile is skipped although it matches "*.pkg".
    providers.FindFiles(entries, CPathString(u"packages"), CPathString(u"*.pkg"), true);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(fs::path(entries[0].path.Text()).filename(), "c.pkg");
    // The location marks the provider that listed the entry, so a later read goes there directly
    // and does not search again.
    EXPECT_EQ(entries[0].path.Location(), vx::LocationCommonData);
    EXPECT_EQ(fs::path(entries[1].path.Text()).filename(), "w.pkg");
    EXPECT_EQ(entries[1].path.Location(), vx::LocationWorkingDir);
    // Listed entries read back through the provider they came from.
    EXPECT_EQ(Read(providers, entries[0].path), "c");
    EXPECT_EQ(Read(providers, entries[1].path), "w");
}

TEST_F(FileAccessProvidersTest, AbsolutePathsGoStraightToTheDisk)
{
    Write(m_Temp.Path() / "elsewhere.txt", "outside");
    const CFileAccessProviders providers = MakeProviders(true);
    // The location asks for the working directory, but an absolute path is not joined to that
    // root.
    const CPathString absolute((m_Temp.Path() / "elsewhere.txt").u16string(), vx::LocationWorkingDir);
    EXPECT_EQ(Read(providers, absolute), "outside");
}

TEST_F(FileAccessProvidersTest, WithoutCommonRootOnlyTheWorkingDirectoryIsSearched)
{
    Write(Work() / "a.txt", "work");
    const CFileAccessProviders providers = MakeProviders(false);
    ASSERT_EQ(providers.GetSearchListSize(), 1);
    EXPECT_EQ(providers.GetProvider(0)->GetNumber(), vx::LocationWorkingDir);
    // A position past the end of the list gives null.
    EXPECT_EQ(providers.GetProvider(1), nullptr);
    EXPECT_EQ(Read(providers, CPathString(u"a.txt", vx::LocationWorkingDir)), "work");
    EXPECT_EQ(Read(providers, CPathString(u"a.txt")), "work");
}

TEST_F(FileAccessProvidersTest, LocationsPickTheirProviderByNumber)
{
    Write(Common() / "a.txt", "common");
    Write(Work() / "a.txt", "work");
    const CFileAccessProviders providers = MakeProviders(true);
    // A location names one provider, so the common file, first in the list, is passed over.
    EXPECT_EQ(Read(providers, CPathString(u"a.txt", vx::LocationWorkingDir)), "work");
    EXPECT_EQ(Read(providers, CPathString(u"a.txt", vx::LocationCommonData)), "common");
    // The list has no provider for this location or the next. The read fails and does not fall
    // back to the two files that exist.
    EXPECT_EQ(Read(providers, CPathString(u"a.txt", vx::LocationGamePacks)), "<missing>");
    EXPECT_EQ(Read(providers, CPathString(u"a.txt", vx::LocationMobilePackage)), "<missing>");
    // A position of the search list wins over the location.
    CFileData data;
    // The third argument is a position in the search list. Position 0 is the common folder here,
    // and it wins although the path asks for the working directory.
    ASSERT_TRUE(providers.ReadFile(CPathString(u"a.txt", vx::LocationWorkingDir), data, 0));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data), data.size), "common");
    vx::fs::ReleaseFileData(&data);
}

TEST(ReleaseFileDataTest, ReleasesByKindAndRefusesKindNoneWithData)
{
    // Null is refused with an error code, while an empty CFileData below counts as released.
    EXPECT_EQ(vx::fs::ReleaseFileData(nullptr), 0x80000002u);

    CFileData released;
    EXPECT_EQ(vx::fs::ReleaseFileData(&released), 0u);

    const uint8_t byte = 7;
    // Data of kind none does not say how it is to be freed. The call refuses it and leaves the
    // pointer and size as they were, so the caller can still deal with the buffer.
    CFileData stray{&byte, 1, vx::fs::FileDataNone};
    EXPECT_EQ(vx::fs::ReleaseFileData(&stray), 0x80000006u);
    EXPECT_EQ(stray.data, &byte);
    EXPECT_EQ(stray.size, 1u);

    // Under the sanitizers a wrong release of either buffer fails the test.
    CFileData array{new uint8_t[4], 4, vx::fs::FileDataArray};
    EXPECT_EQ(vx::fs::ReleaseFileData(&array), 0u);
    EXPECT_EQ(array.data, nullptr);
    CFileData heap{static_cast<uint8_t*>(std::malloc(4)), 4, vx::fs::FileDataHeap};
    EXPECT_EQ(vx::fs::ReleaseFileData(&heap), 0u);
    EXPECT_EQ(heap.kind, vx::fs::FileDataNone);
    // A view does not own its bytes. The variable lies on the stack, so a release may only reset
    // the fields.
    CFileData view{&byte, 1, vx::fs::FileDataView};
    EXPECT_EQ(vx::fs::ReleaseFileData(&view), 0u);
    EXPECT_EQ(view.size, 0u);
}

} // namespace
