/*
 * Tests the store of raw file blocks: an asset goes in through OnNewResource with its data, is
 * read back by id through GetFileData and leaves through ReleaseResource. The fixture feeds the
 * factory directly, without a package. An id holds one asset at a time, and a failed lookup or a
 * duplicate load must leave what was there as it was.
 */
#include "vx/res/factories/FilesFactory.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "support/ResTestSupport.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

namespace vx::res
{
namespace
{

using test::CFactoryRecord;

class FilesFactoryTest : public testing::Test
{
protected:
    // The record is a temporary that dies when the call returns, so the factory must not hold on
    // to the view it gets.
    Result Load(const char* id, const std::string& bytes)
    {
        return factory.OnNewResource(CFactoryRecord(AssetTypeFile, id, "config/levels.xml").View(),
                                     test::ArrayData(bytes));
    }

    // Declared before the factory, so it is installed first and removed last.
    test::CInstalledManager manager;
    CFilesFactory factory;
};

TEST_F(FilesFactoryTest, HandsOutTheBlockAndTheFileName)
{
    ASSERT_EQ(Load("levels", "abc"), ResOk);
    CFileRecord record;
    ASSERT_EQ(factory.GetFileData(IdString("levels"), record), ResOk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data.data), record.data.size), "abc");
    EXPECT_EQ(std::string(record.fileName.CStr()), "config/levels.xml");
}

// The record starts with recognisable values, so a write on the failing path would show.
TEST_F(FilesFactoryTest, AnIdNeverLoadedLeavesTheRecordUntouched)
{
    CFileRecord record{fs::CFileData{nullptr, 42, 0}, IdString("kept")};
    EXPECT_EQ(factory.GetFileData(IdString("missing"), record), ResNotFound);
    EXPECT_EQ(record.data.size, 42u);
    EXPECT_EQ(std::string(record.fileName.CStr()), "kept");
}

TEST_F(FilesFactoryTest, ASecondAssetOfTheIdIsRefusedAndTheFirstKept)
{
    ASSERT_EQ(Load("levels", "first"), ResOk);
    EXPECT_EQ(Load("levels", "second"), ResAlreadyPresent); // ASan sees the second block freed
    CFileRecord record;
    ASSERT_EQ(factory.GetFileData(IdString("levels"), record), ResOk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data.data), record.data.size), "first");
}

TEST_F(FilesFactoryTest, AfterReleaseTheIdIsGone)
{
    ASSERT_EQ(Load("levels", "abc"), ResOk);
    ASSERT_EQ(factory.ReleaseResource(IdString("levels")), ResOk);
    CFileRecord record;
    EXPECT_EQ(factory.GetFileData(IdString("levels"), record), ResNotFound);
    EXPECT_EQ(factory.ReleaseResource(IdString("levels")), ResNotFound);
}

// Missing data is no error: the id is known afterwards and answers with a null block.
TEST_F(FilesFactoryTest, AnAssetWithoutBlocksIsStoredEmpty)
{
    ASSERT_EQ(
        factory.OnNewResource(CFactoryRecord(AssetTypeFile, "none").View(), std::make_unique<CAssetData>()),
        ResOk);
    CFileRecord record;
    ASSERT_EQ(factory.GetFileData(IdString("none"), record), ResOk);
    EXPECT_EQ(record.data.data, nullptr);
}

TEST_F(FilesFactoryTest, OnlyFileDescriptorsAreMade)
{
    EXPECT_EQ(factory.CreateAssetDesc(IdString("a"), IdString("p"), AssetTypeSound), nullptr);
    const auto desc = factory.CreateAssetDesc(IdString("a"), IdString("p"), AssetTypeFile);
    ASSERT_NE(desc, nullptr);
    EXPECT_TRUE(desc->IsOwned());
    EXPECT_EQ(desc->GetType(), AssetTypeFile);
}

// Instance publishes the factory in g_FilesFactory, and deleting the factory clears that pointer.
// The delete has to come before the local manager goes out of scope.
TEST(FilesFactoryInstanceTest, InstanceCreatesTheFactoryOnce)
{
    test::CInstalledManager manager;
    CFilesFactory* factory = CFilesFactory::Instance();
    EXPECT_EQ(factory, g_FilesFactory);
    EXPECT_EQ(CFilesFactory::Instance(), factory);
    delete factory;
    EXPECT_EQ(g_FilesFactory, nullptr);
}

} // namespace
} // namespace vx::res
