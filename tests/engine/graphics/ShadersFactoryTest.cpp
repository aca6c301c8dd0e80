/*
 * Checks the shaders factory's two kinds of entries: asset shaders, offered through the resource
 * interface, and custom shaders, made from source text under an id chosen by the caller. Both are
 * looked up by id in the same set, but they differ in who may replace or release them. Further
 * tests cover the default shaders, the device objects behind a shader and a shader that is
 * released while a renderer uses it. The last test leaves the factory aside and sends a shader
 * descriptor through its binary record.
 */
#include "vx/graphics/factories/ShadersFactory.h"

#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "support/ResTestSupport.h"
#include "support/ShaderAssets.h"
#include "support/TestGraphics.h"
#include "support/TestRendering.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/shaders/BuiltInShaders.h"
#include "vx/graphics/shaders/D3D9Shader.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/ShaderAssetDesc.h"

#include "platform/gfx/RecordingDevice.h"

#include <gtest/gtest.h>

namespace vx::graphics
{
namespace
{
using test::CFactoryRecord;

// The same kind of pixel shader in both languages; the GLSL text is accepted and the HLSL text
// stands for an asset that cannot be used here.
const std::string s_Glsl = "#version 330 core\nin vec4 vColor;\nin vec2 tex;\nout vec4 c;\n"
                           "uniform vec4 tint;\nvoid main() { c = vColor * tint; }\n";
const std::string s_Hlsl = "float4 main(float4 vColor : COLOR0) : COLOR { return vColor; }";

class ShadersFactoryTest : public testing::Test
{
protected:
    // The global points at this test's factory for exactly as long as the fixture lives, so no
    // later test sees a dangling pointer.
    ShadersFactoryTest() { g_ShadersFactory = &factory; }
    ~ShadersFactoryTest() override { g_ShadersFactory = nullptr; }

    res::Result LoadPixelAsset(const char* id, const std::string& text, const char* version = "ps_3_0")
    {
        return test::OfferPixelShader(factory, id, text, version);
    }

    test::CInstalledManager manager;
    CShadersFactory factory;
};

// A refused asset leaves no trace: it can neither be fetched nor does HasResource() report it.
TEST_F(ShadersFactoryTest, AGlslAssetLoadsAndAnHlslAssetIsNotFound)
{
    test::CLogCapture log;
    EXPECT_EQ(LoadPixelAsset("tinted", s_Glsl), res::ResOk);
    EXPECT_EQ(LoadPixelAsset("legacy", s_Hlsl), res::ResNotFound);
    EXPECT_EQ(log.CountContaining("(fragment) LoadShader failed: HLSL shaders are not supported"), 1u);
    ASSERT_NE(factory.GetShader(IdString("tinted")), nullptr);
    EXPECT_EQ(factory.GetShader(IdString("legacy")), nullptr);
    EXPECT_FALSE(factory.HasResource(IdString("legacy")));
}

// The id alone decides. The first call creates the shader, and the second gets the same pointer
// without its source being used.
TEST_F(ShadersFactoryTest, TwoCallersOfACustomIdShareOneShaderAndTheSecondSourceIsIgnored)
{
    const auto first = factory.LoadCustomShader(GrayscaleShaderId, g_GrayscaleShaderSource);
    const auto second = factory.LoadCustomShader(GrayscaleShaderId, g_OutlineShaderSource);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The outline source was passed second; a "threshold" constant in the table would mean that it
    // had replaced the grayscale one.
    EXPECT_EQ(first->GetPixelConstantTable()->GetConstantByName("threshold"), nullptr);
    // An empty id cannot be shared or found again, so no shader is made for it.
    EXPECT_EQ(factory.LoadCustomShader(IdString(), g_GrayscaleShaderSource), nullptr);
}

// A failed compile returns null and adds no entry under the id.
TEST_F(ShadersFactoryTest, ACustomShaderThatDoesNotCompileIsLoggedAndNotKept)
{
    test::CLogCapture log;
    const CShaderSource hlsl("", s_Hlsl, "", "", "main", "ps_2_0");
    EXPECT_EQ(factory.LoadCustomShader(IdString("bad"), hlsl), nullptr);
    EXPECT_EQ(log.Count(res::ResLog, misc::LogError, "Can not load custom shader"), 1u);
    EXPECT_TRUE(factory.GetShaders().empty());
}

// Custom shaders belong to the code that asked for them. An asset with the same id is turned away,
// and ReleaseResource() answers for a custom shader just as for an unknown id, leaving it in
// place. An asset shader, by contrast, can be released.
TEST_F(ShadersFactoryTest, AnAssetNamedLikeACustomShaderIsRefusedAndCustomShadersStay)
{
    factory.LoadCustomShader(BlurShaderId, g_BlurShaderSource);
    EXPECT_EQ(LoadPixelAsset(BlurShaderId.CStr(), s_Glsl), res::ResAlreadyPresent);
    EXPECT_EQ(factory.ReleaseResource(BlurShaderId), res::ResNotFound);
    EXPECT_EQ(factory.ReleaseResource(IdString("missing")), res::ResNotFound);
    EXPECT_TRUE(factory.HasResource(BlurShaderId));
    ASSERT_EQ(LoadPixelAsset("tinted", s_Glsl), res::ResOk);
    EXPECT_EQ(factory.ReleaseResource(IdString("tinted")), res::ResOk);
    EXPECT_FALSE(factory.HasResource(IdString("tinted")));
}

// The defaults are created on first request and then shared, so two kinds requested, one of them
// twice, leave two entries.
TEST_F(ShadersFactoryTest, DefaultShadersAreMadeOnceAndListed)
{
    const auto textured = factory.GetDefaultTexturedShader();
    EXPECT_EQ(factory.GetDefaultTexturedShader(), textured);
    const auto simple = factory.GetDefaultSimpleShader();
    EXPECT_NE(simple, textured);
    EXPECT_EQ(factory.GetShaders().size(), 2u);
    EXPECT_EQ(textured->m_Id, res::DefaultTexturedShaderName);
    EXPECT_FALSE(textured->m_IsCustom);
    factory.ReleaseAll();
    EXPECT_TRUE(factory.GetShaders().empty());
    // The test still holds the old shader, so its address cannot be reused. A different pointer
    // therefore proves that a new one was made.
    EXPECT_NE(factory.GetDefaultTexturedShader(), textured);
}

TEST_F(ShadersFactoryTest, ReleaseShadersKeepsOrDropsTheDeviceObjects)
{
    // The device has to exist before the shader is loaded, because the shader object checked below
    // is created on it.
    test::CTestGraphics graphics(platform::gfx::Backend::Recording);
    const auto shader = std::static_pointer_cast<CD3D9Shader>(
        factory.LoadCustomShader(ColorizeShaderId, g_ColorizeShaderSource));
    ASSERT_NE(shader->GetPixelShaderObject(), nullptr);
    // Set by hand so that the clearing is visible. With true, ReleaseShaders() just marks the
    // constants as out of date, so they are sent again; with false it also drops the device
    // objects.
    shader->m_PixelConstantsCurrent = true;
    factory.ReleaseShaders(true);
    EXPECT_FALSE(shader->m_PixelConstantsCurrent);
    EXPECT_NE(shader->GetPixelShaderObject(), nullptr);
    factory.ReleaseShaders(false);
    EXPECT_EQ(shader->GetPixelShaderObject(), nullptr);
    EXPECT_TRUE(shader->MissesDeviceObjects());
}

// The factory is not the sole owner of a shader. Releasing the asset between a draw and the end of
// its scene must leave the bound shader usable.
TEST_F(ShadersFactoryTest, AnAssetShaderReleasedWhileBoundStaysValidForTheNextFrame)
{
    test::CTestRendering rendering(platform::gfx::Backend::Recording);
    ASSERT_EQ(LoadPixelAsset("tinted", s_Glsl), res::ResOk);
    CRenderer& renderer = rendering.Renderer();
    const CTexture* picture = rendering.Picture(8, 8);
    renderer.SetShader(factory.GetShader(IdString("tinted")));
    renderer.DrawTextureAtOrigin(picture, 0, core::CColor(255, 255, 255, 255));
    // The draw above was made with this shader, and the scene is not closed until EndScene()
    // below.
    EXPECT_EQ(factory.ReleaseResource(IdString("tinted")), res::ResOk);
    renderer.GetContext().Reset();
    renderer.GetBatcher().EndScene();
    // The next frame must open and draw normally, with nothing left pointing at the released
    // shader.
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.DrawTextureAtOrigin(picture, 0, core::CColor(255, 255, 255, 255));
    EXPECT_FALSE(rendering.Drawn().empty());
}

// For another asset type the factory returns null, so the caller can tell that the type is not its
// own.
TEST_F(ShadersFactoryTest, OnlyTheShaderTypeGetsADescriptor)
{
    EXPECT_NE(factory.CreateAssetDesc(IdString("a"), IdString(), res::AssetTypeShader), nullptr);
    EXPECT_EQ(factory.CreateAssetDesc(IdString("a"), IdString(), res::AssetTypeSound), nullptr);
}

// Fills one descriptor from attributes, writes it to its fixed size record and builds a second one
// from those bytes.
TEST(ShaderAssetDescTest, AttributesFillTheRecordAndEqualsIgnoresTheFiles)
{
    res::CShaderAssetDesc a(res::AssetTypeShader, IdString("s"), IdString());
    for (const auto& [name, value] : {std::pair{"vertex_src", "v.glsl"},
                                      {"fragment_src", "f.glsl"},
                                      {"vertex_entry", "main"},
                                      {"vertex_version", "vs_3_0"},
                                      {"fragment_entry", "main"},
                                      {"fragment_version", "ps_2_0"}})
        a.OnDescAttribute(name, value);
    // WriteRecord() gets a bare pointer, so the buffer must already have the full record size.
    std::vector<uint8_t> bytes(res::CShaderAssetDesc::RecordSize);
    a.WriteRecord(bytes.data());
    CFactoryRecord record(res::AssetTypeShader, "s");
    record.bytes = bytes;
    const res::CShaderAssetDesc b(record.View());
    EXPECT_EQ(std::string(b.GetFragmentVersion().CStr()), "ps_2_0");
    EXPECT_EQ(std::string(b.GetVertexEntry().CStr()), "main");
    EXPECT_EQ(std::string(a.GetSecondFile().CStr()), "f.glsl");
    EXPECT_TRUE(a.Equals(b));
    // Reset() clears the shader attributes as well as the files, so the two no longer compare
    // equal.
    a.Reset();
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.GetFirstFile().IsEmpty());
}

} // namespace
} // namespace vx::graphics
