/*
 * Drives CAlphamasksFactory through its whole life: assets are offered as mapped or heap blocks,
 * hit-tested by image name or texture, refused and released. Offer builds the record and the asset
 * data by hand and passes the data on to the factory, so a test keeps no block of its own
 * afterwards. The masks come from small functions of x and y, which lets a test work out the
 * expected hit from the same function that filled the mask.
 */
#include "vx/graphics/factories/AlphamasksFactory.h"
#include "support/AlphaMaskFixtures.h"
#include "support/ResTestSupport.h"
#include "support/TempDir.h"
#include "vx/graphics/Texture.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ImageAssetDesc.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace vx::graphics
{
namespace
{

using Bytes = std::vector<uint8_t>;
using test::MakeMask;
using test::WriteBindump;

// Opaque where x + y is odd: (0, 0) is clear and (1, 0) is opaque. The tests below rely on these
// two pixels.
uint8_t Checker(uint32_t x, uint32_t y)
{
    return uint8_t((x + y) % 2);
}

uint8_t Opaque(uint32_t, uint32_t)
{
    return 1;
}

class alphamasksFactoryTest : public testing::Test
{
protected:
    // Offers one asset: its record head and, unless block is null, one block of the given kind.
    res::Result Offer(const char* id, const fs::CFileData& block,
                      const IdString& type = res::AssetTypeAlphamasks, const char* file = "_b_masks.xml")
    {
        // Just the head is filled in and the record's byte view stays empty, so the factory has to
        // decide from the id, the type and the first file name.
        res::SAssetDescHead head;
        head.id = id;
        head.type = type;
        head.firstFile = file;
        const res::CAssetRecordView record(misc::CByteView(), head);
        auto data = std::make_unique<res::CAssetData>();
        data->blockCount = block.data ? 1 : 0;
        data->blocks[0] = block;
        // The data moves into the factory whatever the result. A refused heap block is therefore
        // the factory's to free, and a caller must not offer the same block twice.
        return m_Factory.OnNewResource(record, std::move(data));
    }

    res::Result OfferMapped(const char* id, const Bytes& bindump)
    {
        return Offer(id, m_Files.MapReadOnly(bindump));
    }

    // A copy on the C heap, which the factory must free.
    static fs::CFileData HeapCopy(const Bytes& bytes)
    {
        // The block must come from malloc to pair with free, and the FileDataHeap tag marks it as
        // such, in contrast to a mapped block.
        auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size()));
        std::memcpy(copy, bytes.data(), bytes.size());
        return {copy, uint32_t(bytes.size()), fs::FileDataHeap};
    }

    // The order of these members matters. The mapped files need the directory's path when they are
    // built, and the factory comes last so that it is destroyed first, while the mappings and the
    // manager still exist.
    test::CTempDir m_Dir;
    test::CMappedFilesEnvironment m_Files{m_Dir.Path()};
    test::CInstalledManager m_Manager;
    CAlphamasksFactory m_Factory;
};

TEST_F(alphamasksFactoryTest, HitTestsAnswerFromTheLoadedMasks)
{
    ASSERT_EQ(OfferMapped("masks",
                          WriteBindump({MakeMask("button", 5, 3, Checker), MakeMask("panel", 4, 4, Opaque)})),
              res::ResOk);
    EXPECT_TRUE(m_Factory.HasResource("masks"));
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(m_Factory.HitTest("button", x, y),
                      Checker(x, y) ? res::AlphaHitOpaque : res::AlphaHitTransparent);
    EXPECT_EQ(m_Factory.HitTest("panel", 3, 3), res::AlphaHitOpaque);
    // An unknown name gives AlphaHitNone, which is a different answer from AlphaHitTransparent: no
    // mask was found, as opposed to a mask with a clear pixel. The null texture, the texture
    // without a descriptor and the empty name end the same way.
    EXPECT_EQ(m_Factory.HitTest("elsewhere", 0, 0), res::AlphaHitNone);
    EXPECT_EQ(m_Factory.HitTest(static_cast<const CTexture*>(nullptr), 0, 0), res::AlphaHitNone);
    CTexture untitled;
    EXPECT_EQ(m_Factory.HitTest(&untitled, 0, 0), res::AlphaHitNone);
    // A texture is looked up by the id in its descriptor, so this one must answer like the name
    // "button" does.
    auto desc =
        std::make_unique<res::CImageAssetDesc>(res::AssetTypeImage, IdString("button"), IdString("p"));
    const CTexture button(nullptr, desc.release(), nullptr);
    EXPECT_EQ(m_Factory.HitTest(&button, 1, 0), res::AlphaHitOpaque);
    EXPECT_EQ(m_Factory.HitTest(&button, 0, 0), res::AlphaHitTransparent);
    EXPECT_EQ(m_Factory.HitTest("", 0, 0), res::AlphaHitNone);
}

TEST_F(alphamasksFactoryTest, TheFirstBindumpInIdOrderAnswers)
{
    // Both assets hold a mask for the same image. The one with the higher id is offered first, so
    // an answer from a_masks shows that ids decide and not the order of loading. Once a_masks is
    // released, b_masks answers in its place.
    ASSERT_EQ(OfferMapped("b_masks", WriteBindump({MakeMask("shared", 2, 1, Opaque)})), res::ResOk);
    ASSERT_EQ(OfferMapped("a_masks", WriteBindump({MakeMask("shared", 2, 1,
                                                            [](uint32_t, uint32_t) { return uint8_t(0); })})),
              res::ResOk);
    EXPECT_EQ(m_Factory.HitTest("shared", 0, 0), res::AlphaHitTransparent);
    ASSERT_EQ(m_Factory.ReleaseResource("a_masks"), res::ResOk);
    EXPECT_EQ(m_Factory.HitTest("shared", 0, 0), res::AlphaHitOpaque);
}

TEST_F(alphamasksFactoryTest, RefusedAssetsKeepNothing)
{
    const Bytes good = WriteBindump({MakeMask("button", 2, 2, Checker)});
    Bytes otherRevision = good;
    // This one byte makes the bindump announce revision 3, as the expected log text of the last
    // case shows.
    otherRevision[3] = 3;
    // This asset has to load before the table runs: the first case depends on its id being taken,
    // and the last check on its mask.
    ASSERT_EQ(OfferMapped("loaded", good), res::ResOk);

    struct SCase
    {
        const char* m_Name;
        const char* m_Id;
        fs::CFileData m_Block;
        IdString m_Type;
        const char* m_File;
        res::Result m_Result;
        const char* m_Log;
    };
    // The heap copies are made while the table is built and each is handed over once in the loop.
    // The loop uses EXPECT and not ASSERT, so a failed case does not leave the later blocks
    // without an owner.
    const SCase cases[] = {
        {"already loaded", "loaded", HeapCopy(good), res::AssetTypeAlphamasks, "_b_masks.xml",
         res::ResAlreadyPresent, ""},
        {"wrong type", "image", HeapCopy(good), res::AssetTypeImage, "_b_masks.xml", res::ResNotFound,
         "CAlphamasksFactory::OnNewResource called with invalid asset: image"},
        {"xml source", "source", HeapCopy(good), res::AssetTypeAlphamasks, "masks.xml", res::ResNotFound, ""},
        {"no block", "empty", fs::CFileData(), res::AssetTypeAlphamasks, "_b_masks.xml", res::ResNotFound,
         ""},
        {"other revision", "old", HeapCopy(otherRevision), res::AssetTypeAlphamasks, "_b_masks.xml",
         res::ResNotFound, "Current revision: 2, bindump's revision3"},
    };
    for (const SCase& c : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Offer(c.m_Id, c.m_Block, c.m_Type, c.m_File), c.m_Result) << c.m_Name;
        const std::string log = testing::internal::GetCapturedStderr();
        // An empty m_Log means that the factory must stay silent. The search then looks for its
        // class name, and finding it counts as logged, which fails the case.
        const bool logged = log.find(*c.m_Log ? c.m_Log : "CAlphamasksFactory") != std::string::npos;
        EXPECT_EQ(logged, *c.m_Log != 0) << c.m_Name << ": " << log;
    }
    EXPECT_FALSE(m_Factory.HasResource("old"));
    EXPECT_FALSE(m_Factory.HasResource("source"));
    // The asset loaded at the start still answers, so the refused duplicate did not replace or
    // damage it.
    EXPECT_EQ(m_Factory.HitTest("button", 1, 0), res::AlphaHitOpaque);
}

TEST_F(alphamasksFactoryTest, ReleasingFreesOwnedBlocks)
{
    // Heap blocks the factory forgot to free would show as leaks under the sanitizer.
    ASSERT_EQ(Offer("one", HeapCopy(WriteBindump({MakeMask("a", 1, 1, Opaque)}))), res::ResOk);
    ASSERT_EQ(Offer("two", HeapCopy(WriteBindump({MakeMask("b", 1, 1, Opaque)}))), res::ResOk);
    ASSERT_EQ(Offer("three", HeapCopy(WriteBindump({MakeMask("c", 1, 1, Opaque)}))), res::ResOk);
    // Blocks leave the factory in three ways here: "one" by its id, "two" and "three" through
    // ReleaseAll, and "four" with the factory itself. The second release of "one" must report
    // ResNotFound and not free the block again.
    EXPECT_EQ(m_Factory.ReleaseResource("one"), res::ResOk);
    EXPECT_EQ(m_Factory.ReleaseResource("one"), res::ResNotFound);
    EXPECT_EQ(m_Factory.HitTest("a", 0, 0), res::AlphaHitNone);
    EXPECT_EQ(m_Factory.ReleaseAll(), res::ResOk);
    EXPECT_FALSE(m_Factory.HasResource("two"));
    ASSERT_EQ(Offer("four", HeapCopy(WriteBindump({MakeMask("d", 1, 1, Opaque)}))),
              res::ResOk); // freed by the destructor
}

TEST_F(alphamasksFactoryTest, DescriptorsAreMadeOnlyForAlphamasks)
{
    EXPECT_NE(m_Factory.CreateAssetDesc("masks", "Windows", res::AssetTypeAlphamasks), nullptr);
    EXPECT_EQ(m_Factory.CreateAssetDesc("masks", "Windows", res::AssetTypeImage), nullptr);
}

} // namespace
} // namespace vx::graphics
