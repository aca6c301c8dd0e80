/*
 * Feeds a clip factory either XML that it compiles into a block of its own or a prebuilt block
 * that it uses in place, then checks the result code, the pointer GetClip returns and whether the
 * id counts as loaded. The fixture installs a resource manager and publishes its factory in
 * g_ClipsFactory for the length of a test. Malformed input of both kinds must leave no entry
 * behind.
 */
#include "vx/anim/ClipsFactory.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "support/ResTestSupport.h"
#include "vx/anim/Clip.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

namespace vx::anim
{
namespace
{

using test::CFactoryRecord;

// Writes sizeWord into the first four bytes, lowest byte first, and leaves the rest zero. With 3
// bytes the fourth write lands on the string's terminator, which may be overwritten with nothing
// but zero; the size word 28 has a zero top byte, so that case holds. Fewer than 3 bytes would
// write out of range.
std::string PrebuiltBlock(uint32_t sizeWord, size_t bytes)
{
    std::string block(bytes, '\0');
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<char>(sizeWord >> (8 * i));
    return block;
}

class ClipsFactoryTest : public testing::Test
{
protected:
    ClipsFactoryTest() { g_ClipsFactory = &factory; }
    ~ClipsFactoryTest() override { g_ClipsFactory = nullptr; }

    // The factory keeps a pointer into block, so the caller's string must stay alive and unchanged
    // while the clip is in use.
    res::Result LoadPrebuilt(const char* id, const std::string& block)
    {
        return factory.OnNewResource(CFactoryRecord(res::AssetTypeClip, id, "_b_clip").View(),
                                     test::ViewData({&block}));
    }

    // Declared before the factory so that it is built first and destroyed last.
    test::CInstalledManager manager;
    CClipsFactory factory;
};

TEST_F(ClipsFactoryTest, CompiledXmlIsKeptAsAnArrayBlock)
{
    ASSERT_EQ(factory.OnNewResource(CFactoryRecord(res::AssetTypeClip, "intro", "intro.xml").View(),
                                    test::ArrayData(test::XmlText("<Clip w=\"640\" h=\"480\"/>"))),
              res::ResOk);
    CClip clip;
    ASSERT_TRUE(clip.Load(IdString("intro")));
    EXPECT_EQ(clip.GetDesignRect()[2], 640.0f);
    EXPECT_EQ(factory.ReleaseResource(IdString("intro")), res::ResOk); // ASan checks the array delete
    EXPECT_EQ(factory.GetClip(IdString("intro")), nullptr);
}

TEST_F(ClipsFactoryTest, AMalformedClipXmlIsRefused)
{
    EXPECT_EQ(factory.OnNewResource(CFactoryRecord(res::AssetTypeClip, "bad", "bad.xml").View(),
                                    test::ArrayData(test::XmlText("<Clip w=\"6"))),
              res::ResRefused);
    EXPECT_FALSE(factory.HasResource(IdString("bad")));
}

TEST_F(ClipsFactoryTest, APrebuiltBlockIsKeptWhereItLies)
{
    // The four bytes after the declared 28 are allowed: the size word may be smaller than the data
    // handed over.
    const std::string block = PrebuiltBlock(28, 32);
    ASSERT_EQ(LoadPrebuilt("intro", block), res::ResOk);
    EXPECT_EQ(factory.GetClip(IdString("intro")), reinterpret_cast<const uint8_t*>(block.data()));
    EXPECT_EQ(factory.ReleaseResource(IdString("intro")), res::ResOk);
}

struct ShortBlockCase
{
    const char* name;
    uint32_t sizeWord;
    size_t bytes;
};

void PrintTo(const ShortBlockCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipsFactoryShortBlockTest : public ClipsFactoryTest, public testing::WithParamInterface<ShortBlockCase>
{
};

TEST_P(ClipsFactoryShortBlockTest, IsRefusedWithALevelThreeLine)
{
    test::CLogCapture log;
    const std::string block = PrebuiltBlock(GetParam().sizeWord, GetParam().bytes);
    // A malformed prebuilt block gives ResNotFound, where malformed XML gives ResRefused.
    EXPECT_EQ(LoadPrebuilt("clip", block), res::ResNotFound);
    EXPECT_EQ(log.CountContaining("Clip 'clip' has a malformed prebuilt block: "), 1u);
    EXPECT_FALSE(factory.HasResource(IdString("clip")));
}

// The smallest block is 28 bytes, a 24-byte header and a 4-byte zero terminator, so 27 is one too
// few. 41 passes the 40 bytes at hand by one. In the last case the zero word at offset 24 ends the
// records at 28, but the size word claims 32.
INSTANTIATE_TEST_SUITE_P(Blocks, ClipsFactoryShortBlockTest,
                         testing::Values(ShortBlockCase{"SizeWordBelowHeader", 27, 40},
                                         ShortBlockCase{"SizeWordPastBlock", 41, 40},
                                         ShortBlockCase{"NoSizeWord", 28, 3},
                                         ShortBlockCase{"ZeroWordBeforeTheEnd", 32, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipsFactoryTest, DependenciesNeedAnId)
{
    const std::string block = PrebuiltBlock(28, 28);
    ASSERT_EQ(LoadPrebuilt("intro", block), res::ResOk);
    std::vector<IdString> ids;
    EXPECT_EQ(factory.CollectDependencies(ids, IdString()), res::ResNotLoaded);
    EXPECT_EQ(factory.CollectDependencies(ids, IdString("intro")), res::ResOk);
    EXPECT_TRUE(ids.empty());
}

TEST_F(ClipsFactoryTest, AnIdNeverLoadedGivesNull)
{
    EXPECT_EQ(factory.GetClip(IdString("never")), nullptr);
}

} // namespace
} // namespace vx::anim
