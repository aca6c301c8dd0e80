/*
 * Builds a real shader package in a temporary directory and checks which of its shaders arrive in
 * the shaders factory. Build() writes two sources and a manifest, packs them and returns the bytes
 * of the result. The test maps those bytes, registers and loads the package, then asks the factory
 * for both ids.
 */
#include "vx/graphics/factories/ShadersFactory.h"

#include "support/LogCapture.h"
#include "support/ResTestSupport.h"
#include "vx/graphics/shaders/Shader.h"
#include "vx/res/Package.h"
#include "vxpkg/PackageBuilder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::graphics
{
namespace
{

using Bytes = std::vector<uint8_t>;

// A package built by vxpkg holding a GLSL pixel shader and a legacy HLSL one.
class ShadersFactoryPackageTest : public test::CResTest
{
protected:
    // The test does not hand m_Factory to the resource manager; loading reaches it through this
    // global, which must be set first.
    ShadersFactoryPackageTest() { g_ShadersFactory = &m_Factory; }
    ~ShadersFactoryPackageTest() override
    {
        // The shaders go while the base fixture and the global are both still there.
        m_Factory.ReleaseAll();
        g_ShadersFactory = nullptr;
    }

    Bytes Build()
    {
        const auto dir = m_Temp.Path();
        // The streams are temporaries that close at the end of their statements, so the files are
        // complete when the builder reads them.
        std::ofstream(dir / "tint.glsl") << "#version 330 core\nin vec4 vColor;\nin vec2 tex;\nout vec4 c;\n"
                                            "uniform vec4 tint;\nvoid main() { c = vColor * tint; }\n";
        std::ofstream(dir / "legacy.fx") << "float4 main(float4 c : COLOR0) : COLOR { return c; }\n";
        std::ofstream(dir / "manifest.xml")
            << R"(<?xml version="1.0"?><package id="shaders"><profile name="Windows"/>)"
               R"(<Shader id="tint" fragment_src="tint.glsl" fragment_version="ps_3_0"/>)"
               R"(<Shader id="legacy" fragment_src="legacy.fx" fragment_entry="main"/></package>)";
        tools::CPackageBuilder builder;
        EXPECT_TRUE(builder.Build(dir / "manifest.xml", dir / "shaders.pkg")) << builder.GetError();
        // Binary mode keeps the bytes exact on platforms that translate line ends.
        std::ifstream in(dir / "shaders.pkg", std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    CShadersFactory m_Factory;
};

TEST_F(ShadersFactoryPackageTest, TheGlslShaderLoadsAndTheHlslOneIsRefused)
{
    const Bytes package = Build();
    IdString packageId;
    ASSERT_EQ(Manager().RegisterPackage(m_Env.MapReadOnly(package), packageId), res::ResOk);
    // The package just registered is the last in the list.
    Manager().GetPackages().back()->Load(false);

    const std::shared_ptr<CShader> tint = m_Factory.GetShader(IdString("tint"));
    ASSERT_NE(tint, nullptr);
    EXPECT_FALSE(tint->m_IsCustom);
    // One refused shader does not stop the package's other one from loading.
    EXPECT_EQ(m_Factory.GetShader(IdString("legacy")), nullptr);
    EXPECT_EQ(
        m_Log.Count("graphics", misc::LogError,
                    "(fragment) LoadShader failed: HLSL shaders are not supported on this platform (GLSL "
                    "expected)"),
        1u);
}

} // namespace
} // namespace vx::graphics
