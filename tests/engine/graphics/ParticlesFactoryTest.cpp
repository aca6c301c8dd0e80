/*
 * Checks the factory that turns particle system assets, given as XML or as a prebuilt binary
 * record, into emitter templates looked up by id. The fixture owns the factory and publishes it
 * through a global pointer for the length of a test. Most tests load an asset, check the result
 * code and then look the id up, since a refused load must also leave nothing behind.
 */
#include "vx/graphics/factories/ParticlesFactory.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "support/ResTestSupport.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

namespace vx::graphics
{
namespace
{

using test::CFactoryRecord;

// The manager is declared before the factory, so it is built first and destroyed last.
class ParticlesFactoryTest : public testing::Test
{
protected:
    // The global is set once both members exist and cleared in the destructor body, which runs
    // before they are destroyed, so it never points to a dead factory.
    ParticlesFactoryTest() { g_ParticlesFactory = &factory; }
    ~ParticlesFactoryTest() override { g_ParticlesFactory = nullptr; }

    // Every XML load states the same file name, so only the id tells templates apart.
    res::Result LoadXml(const char* id, const std::string& body)
    {
        return factory.OnNewResource(CFactoryRecord(res::AssetTypeParticlesSystem, id, "fx.xml").View(),
                                     test::ArrayData(test::XmlText(body)));
    }
    // Gives a readable text when nothing is loaded, so a failed lookup shows as a mismatch and not
    // as a crash.
    std::string TexId(const char* id) const
    {
        const CParticleEmitterDesc* emitter = factory.GetParticleSystem(IdString(id));
        return emitter ? emitter->texId.CStr() : "<none>";
    }

    test::CInstalledManager manager;
    CParticlesFactory factory;
};

// The template is named after the asset record. The id attribute "other" in the XML has no effect.
TEST_F(ParticlesFactoryTest, TheSecondParticleElementGivesTheTemplate)
{
    ASSERT_EQ(LoadXml("fire", "<list><particle tex_id=\"a\"/><particle id=\"other\" tex_id=\"b\"/></list>"),
              res::ResOk);
    EXPECT_EQ(TexId("fire"), "b");
    const CParticleEmitterDesc* emitter = factory.GetParticleSystem(IdString("fire"));
    EXPECT_EQ(std::string(emitter->id.CStr()), "fire");
}

// The first text holds a complete particle, but the element after it clears the reading. The
// second is cut off inside its tag.
TEST_F(ParticlesFactoryTest, XmlThatEndsOutsideAParticleIsRefused)
{
    EXPECT_EQ(LoadXml("fire", "<list><particle tex_id=\"a\"/><other/></list>"), res::ResRefused);
    EXPECT_EQ(LoadXml("smoke", "<particle"), res::ResRefused);
    EXPECT_EQ(factory.GetParticleSystem(IdString("fire")), nullptr);
}

// The block is zeroed after the load, so the texture id can only come from the factory's own copy.
// Releasing the template then makes the lookup return null again.
TEST_F(ParticlesFactoryTest, APrebuiltTemplateIsCopiedOutOfItsBlock)
{
    CParticleEmitterDesc emitter;
    emitter.id = "fire";
    emitter.texId = "spark";
    std::string block(CParticleEmitterDesc::RecordSize, '\0');
    emitter.Write(reinterpret_cast<uint8_t*>(block.data()));
    ASSERT_EQ(factory.OnNewResource(CFactoryRecord(res::AssetTypeParticlesSystem, "fire", "_b_fire").View(),
                                    test::ViewData({&block})),
              res::ResOk);
    block.assign(block.size(), '\0'); // the package's bytes are no longer looked at
    EXPECT_EQ(TexId("fire"), "spark");
    EXPECT_EQ(factory.ReleaseResource(IdString("fire")), res::ResOk);
    EXPECT_EQ(factory.GetParticleSystem(IdString("fire")), nullptr);
}

// One byte short of a record is enough. The result is ResNotFound, where bad XML gives ResRefused,
// and the log line names the asset.
TEST_F(ParticlesFactoryTest, AShortPrebuiltTemplateIsRefused)
{
    test::CLogCapture log;
    const std::string block(CParticleEmitterDesc::RecordSize - 1, '\0');
    EXPECT_EQ(factory.OnNewResource(CFactoryRecord(res::AssetTypeParticlesSystem, "fire", "_b_fire").View(),
                                    test::ViewData({&block})),
              res::ResNotFound);
    EXPECT_EQ(log.CountContaining("Particle system 'fire' has a malformed prebuilt template"), 1u);
}

// An id with no template gives ResNotLoaded, while a template without a texture succeeds and adds
// nothing. The same vector goes through all three calls, so the final comparison also shows that
// none of the earlier ones added an entry.
TEST_F(ParticlesFactoryTest, DependenciesAreTheTexture)
{
    ASSERT_EQ(LoadXml("fire", "<particle tex_id=\"spark\"/>"), res::ResOk);
    ASSERT_EQ(LoadXml("plain", "<particle/>"), res::ResOk);
    std::vector<IdString> ids;
    EXPECT_EQ(factory.CollectDependencies(ids, IdString()), res::ResNotLoaded);
    EXPECT_EQ(factory.CollectDependencies(ids, IdString("plain")), res::ResOk);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(factory.CollectDependencies(ids, IdString("fire")), res::ResOk);
    EXPECT_EQ(ids, std::vector<IdString>{IdString("spark")});
}

TEST_F(ParticlesFactoryTest, AnIdNeverLoadedGivesNull)
{
    EXPECT_EQ(factory.GetParticleSystem(IdString("never")), nullptr);
}

// The text is compared with its doubled C, so the factory's message and this line have to change
// together.
TEST_F(ParticlesFactoryTest, AnAssetOfAnotherTypeIsLogged)
{
    test::CLogCapture log;
    const std::string block = "x";
    EXPECT_EQ(factory.OnNewResource(CFactoryRecord(res::AssetTypeClip, "c").View(), test::ViewData({&block})),
              res::ResNotFound);
    EXPECT_EQ(log.Count("res", 3, "CCParticlesFactory::OnNewResource called with invalid asset: c"), 1u);
}

} // namespace
} // namespace vx::graphics
