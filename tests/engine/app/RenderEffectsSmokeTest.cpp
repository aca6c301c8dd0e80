#include "support/LogCapture.h"
#include "support/ResTestSupport.h"
#include "support/ScopedEffectsRegistry.h"
#include "support/TestGraphics.h"
#include "vx/app/Application.h"
#include "vx/app/ResAppResources.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/RenderEffectsRegistry.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>

namespace
{

using namespace vx;

// The built "main_package" (whose image the mask effect names) and one frame with every sample effect, one
// of each class, around a picture of it, on headless OpenGL: nothing may log an error.
TEST(RenderEffectsSmokeTest, EverySampleEffectDrawsAFrameOverMainPackage)
{
    test::CTestGraphics graphics(platform::gfx::Backend::Headless, 256, 144);
    ASSERT_TRUE(graphics.HasDevice());
    app::CApplication app(IdString("Windows"));
    test::CTempDir temp;
    test::CMappedFilesEnvironment environment(temp.Path());
    app::CAppResources resources;
    resources.CreateResourceManager();
    resources.InitResourceManager(IdString("Windows"));
    resources.CreateFactories();
    fs::CGamePackManager packs;
    fs::CFileAccessProviders::SRoots roots;
    roots.workingDir = CPathString(u"" VX_GAME_DIR);
    const fs::CFileAccessProviders providers(roots, packs);
    packs.Init(providers);
    packs.SetPackageRegistrar(resources.GetPackageRegistrar());
    ASSERT_TRUE(packs.RegisterPackages(res::GamePackName));
    resources.PrefetchMainPackage();

    const char* data = std::getenv("VX_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::string path = std::string(data) + "/../../data/properties/render_effects.xml";
    {
        test::CScopedEffectsRegistry registry(std::u16string(path.begin(), path.end()));
        graphics::CRenderer& renderer = app.GetRenderer();
        renderer.InitGraphics();
        renderer.m_Width = 256;
        renderer.m_Height = 144;
        ASSERT_TRUE(renderer.BeginFrame());
        graphics::CTexture* picture = g_GraphicsFactory->GetTexture(IdString("windmill_frames"));
        ASSERT_NE(picture, nullptr);

        test::CLogCapture log;
        std::set<std::string> classes;
        for (const char* id :
             {"fx_dimmed", "fx_highlight", "fx_disabled", "fx_faded", "fx_selected_outline", "fx_soft_focus",
              "fx_drop_shadow", "fx_soft_shadow", "fx_disabled_shadowed", "fx_logo_window"})
        {
            const auto effect = graphics::CreateRenderEffect(registry.Registry(), IdString(id));
            ASSERT_NE(effect, nullptr) << id;
            effect->Begin(renderer);
            renderer.DrawTextureAtOrigin(picture, 0, core::CColor(255, 255, 255, 255));
            effect->End(renderer);
            classes.insert(typeid(*effect).name());
        }
        renderer.GetBatcher().EndScene();
        EXPECT_EQ(classes.size(), registry.Registry().GetClassNames().size());
        for (const test::CLogCapture::Line& line : log.Lines())
            EXPECT_LT(line.level, misc::LogError) << line.category << ": " << line.text;
        renderer.ResetBindings();
    }

    resources.ReleaseMainPackage();
    resources.UnloadAll();
    packs.UnregisterPackages(res::GamePackName);
    resources.DeleteFactories();
    delete std::exchange(g_FilesFactory, nullptr);
    resources.DeleteResourceManager();
}

} // namespace
