/*
 * Checks how CD3D9Shader turns source text into kept code and that code into device objects, and
 * how constants written by name outlive those objects. Plain TEST cases run without a device until
 * they make a CTestGraphics themselves, so loading there yields code and a constant table but no
 * shader object. The fixture holds a recording device, whose call records show when an object is
 * created. The last test uses headless OpenGL, because only a real driver can supply the text of a
 * compile error.
 */
#include "vx/graphics/shaders/D3D9Shader.h"

#include "vx/graphics/shaders/BuiltInShaders.h"
#include "vx/graphics/shaders/PixelConstants.h"

#include "support/LogCapture.h"
#include "support/TestGraphics.h"

#include "platform/gfx/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

constexpr const char* s_Hlsl = "float4 main(float2 tex : TEXCOORD) : COLOR { return 0; }";
constexpr const char* s_HlslLine =
    "(fragment) LoadShader failed: HLSL shaders are not supported on this platform (GLSL expected)";
// Valid in form up to undefined_name, so it passes the HLSL refusal and fails in the driver, whose
// message should quote that name.
constexpr const char* s_BrokenGlsl = "#version 330 core\nout vec4 c;\nvoid main() { c = undefined_name; }\n";

// The first text and length stay empty, so only the second stage has source; its failures are
// logged with the "(fragment)" prefix.
bool LoadFragment(CShader& shader, const char* text)
{
    return shader.LoadFromMemory(nullptr, 0, text, std::strlen(text), nullptr, nullptr, nullptr, nullptr);
}

TEST(D3D9ShaderTest, HlslIsRefusedWithOneLineAndNeverRetried)
{
    test::CLogCapture log;
    CD3D9Shader shader("data_shader", false);
    EXPECT_FALSE(LoadFragment(shader, s_Hlsl));
    // A failed load still counts as loaded. That is what stops the second attempt from logging
    // again, so the count below stays at 1.
    EXPECT_TRUE(shader.m_Loaded);
    EXPECT_FALSE(LoadFragment(shader, s_Hlsl));
    EXPECT_EQ(log.Count("graphics", misc::LogError, s_HlslLine), 1u);
    EXPECT_FALSE(shader.HasPixelCode());
}

TEST(D3D9ShaderTest, TheDefaultSourceCompilesNothing)
{
    CD3D9Shader shader("__default_textured_shader__", false);
    EXPECT_FALSE(shader.LoadBuiltIn(shader.GetDefaultTexturedSource()));
    EXPECT_FALSE(shader.HasVertexCode());
    EXPECT_FALSE(shader.HasPixelCode());
    // With no code kept there is nothing to build an object from, so none counts as missing.
    EXPECT_FALSE(shader.MissesDeviceObjects());
}

TEST(D3D9ShaderTest, EveryBuiltInCompilesToAPixelProgramWithoutADevice)
{
    for (const CShaderSource* source :
         {&g_MaskShaderSource, &g_OutlineShaderSource, &g_GrayscaleShaderSource, &g_SaturationShaderSource,
          &g_BlurShaderSource, &g_ColorizeShaderSource})
    {
        CD3D9Shader shader("built_in", true);
        EXPECT_TRUE(shader.LoadBuiltIn(*source));
        EXPECT_TRUE(shader.HasPixelCode());
        EXPECT_FALSE(shader.HasVertexCode());
        EXPECT_NE(shader.GetPixelConstantTable(), nullptr);
        // Code is present but no device has made its object, the state that a later
        // CreateDeviceObjects resolves.
        EXPECT_TRUE(shader.MissesDeviceObjects());
    }
}

TEST(D3D9ShaderTest, ASecondLoadRunsOnlyForACustomShader)
{
    for (const bool custom : {false, true})
    {
        CD3D9Shader shader("twice", custom);
        ASSERT_TRUE(shader.LoadBuiltIn(g_ColorizeShaderSource));
        // A non-custom shader refuses the second source and returns false; a custom one compiles
        // it and returns true.
        EXPECT_EQ(shader.LoadBuiltIn(g_GrayscaleShaderSource), custom);
        const gfx::ConstantTable& table = *shader.GetPixelConstantTable();
        EXPECT_EQ(table.GetConstantByName("blend_color") != nullptr, true);
        // Still one constant after a reload, so the second table does not pile up on the first.
        EXPECT_EQ(table.Constants().size(), 1u);
    }
}

class D3D9ShaderDeviceTest : public ::testing::Test
{
protected:
    test::CTestGraphics m_Graphics{gfx::Backend::Recording};
};

TEST_F(D3D9ShaderDeviceTest, ReleasedDeviceObjectsComeBackFromTheKeptCodeWithoutRecompiling)
{
    CD3D9Shader shader("grey", true);
    ASSERT_TRUE(shader.LoadBuiltIn(g_GrayscaleShaderSource));
    ASSERT_NE(shader.GetPixelShaderObject(), nullptr); // with a device, made at compile
    shader.ReleaseDeviceObjects();
    EXPECT_EQ(shader.GetPixelShaderObject(), nullptr);
    EXPECT_TRUE(shader.HasPixelCode());
    // Loading has already created one object, so the count is taken here and only the growth is
    // checked.
    const size_t created = m_Graphics.Recording().CountOf("CreatePixelShader");
    shader.CreateDeviceObjects();
    EXPECT_EQ(m_Graphics.Recording().CountOf("CreatePixelShader"), created + 1);
    EXPECT_NE(shader.GetPixelShaderObject(), nullptr);
}

TEST_F(D3D9ShaderDeviceTest, ConstantWritesCountEvenWhenRefusedAndSurviveTheDeviceObjects)
{
    CD3D9Shader shader("grey", true);
    ASSERT_TRUE(shader.LoadBuiltIn(g_SaturationShaderSource));
    // A null shader is refused with false; this comes before the version is read and plays no part
    // in the count.
    EXPECT_FALSE(SetPixelConstant(nullptr, "blend_color", core::CColor()));

    const uint32_t before = shader.m_ConstantsVersion;
    EXPECT_TRUE(SetPixelConstant(&shader, "blend_color", core::CColor(255, 0, 51, 255)));
    EXPECT_FALSE(SetPixelConstant(&shader, "no_such_constant", 1.0f));
    EXPECT_FALSE(SetPixelConstant(&shader, "saturation", 1.0f)); // a vec4
    // One accepted write and two refused ones each raise the version, hence 3.
    EXPECT_EQ(shader.m_ConstantsVersion, before + 3);

    shader.ReleaseDeviceObjects();
    shader.CreateDeviceObjects();
    // The writes were made while the previous object existed, so finding the value in this new one
    // shows that the shader carries constants over. Blue was 51, and 51 / 255 = 0.2 at index 2.
    const auto& uniforms = shader.GetPixelShaderObject()->Uniforms();
    ASSERT_EQ(uniforms.count("blend_color"), 1u);
    EXPECT_FLOAT_EQ(uniforms.at("blend_color").floats[2], 0.2f);
}

TEST(D3D9ShaderNoDeviceTest, ABuiltInLoadedBeforeTheDeviceDrawsOnceItExists)
{
    CD3D9Shader shader("grey", true);
    ASSERT_TRUE(shader.LoadBuiltIn(g_GrayscaleShaderSource));
    EXPECT_FALSE(SetPixelConstant(&shader, "blend_color", core::CColor()));
    // Without a device the write is refused before it counts, unlike the refusals with a device,
    // which do raise the version.
    EXPECT_EQ(shader.m_ConstantsVersion, 0u);
    shader.CreateDeviceObjects();
    EXPECT_EQ(shader.GetPixelShaderObject(), nullptr);

    test::CTestGraphics graphics(gfx::Backend::Recording);
    shader.CreateDeviceObjects();
    EXPECT_NE(shader.GetPixelShaderObject(), nullptr);
    EXPECT_TRUE(SetPixelConstant(&shader, "blend_color", core::CColor()));
    // graphics is declared after shader and is destroyed first, so the objects must be released
    // while the device still exists.
    shader.ReleaseDeviceObjects();
}

TEST(D3D9ShaderGlTest, AGlslErrorLogsTheDriversText)
{
    test::CTestGraphics graphics(gfx::Backend::Headless);
    ASSERT_TRUE(graphics.HasDevice());
    // Capturing starts once the device is up, so only messages from the load are counted.
    test::CLogCapture log;
    CD3D9Shader shader("broken", false);
    EXPECT_FALSE(LoadFragment(shader, s_BrokenGlsl));
    ASSERT_EQ(log.CountContaining("(fragment) LoadShader failed: "), 1u);
    EXPECT_EQ(log.CountContaining("undefined_name"), 1u);
    EXPECT_EQ(log.CountContaining("HLSL"), 0u);
}

} // namespace
} // namespace vx::graphics
