#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TestGraphics.h"
#include "vx/app/Application.h"
#include "vx/app/ResAppResources.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/RenderEffectsRegistry.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace
{

using namespace vx;

// Started from the built game folder, as the game runs: the application loads "main_package" (whose image
// the mask effect names) from its "game.pack", and the process's effects registry reads
// "properties/render_effects.xml" beside it. Every effect of that file, one of each class among them, draws
// one frame around a picture on headless OpenGL, and nothing logs an error.
TEST(RenderEffectsSmokeTest, EveryEffectOfTheGameFolderDrawsAFrameOverMainPackage)
{
    test::UsePrivateDataHome();
    const test::CScopedWorkingDirectory gameFolder(VX_GAME_DIR);
    const test::CTestGraphics graphics(platform::gfx::Backend::Headless, 256, 144);
    ASSERT_TRUE(graphics.HasDevice());
    app::CApplication app(IdString("Windows"), nullptr, std::make_unique<app::CAppResources>());
    graphics::CRenderEffectsRegistry& registry = graphics::CRenderEffectsRegistry::Instance();
    const char* const ids[] = {"fx_dimmed",      "fx_highlight",        "fx_disabled",
                               "fx_faded",       "fx_selected_outline", "fx_soft_focus",
                               "fx_drop_shadow", "fx_soft_shadow",      "fx_disabled_shadowed",
                               "fx_logo_window"};
    EXPECT_EQ(registry.GetEffectCount(), std::size(ids)) << "the test names every effect of the file";

    graphics::CRenderer& renderer = app.GetRenderer();
    renderer.InitGraphics();
    renderer.m_Width = 256;
    renderer.m_Height = 144;
    ASSERT_TRUE(renderer.BeginFrame());
    graphics::CTexture* picture = g_GraphicsFactory->GetTexture(IdString("windmill_frames"));
    ASSERT_NE(picture, nullptr);

    const test::CLogCapture log;
    std::set<std::string> classes;
    for (const char* id : ids)
    {
        const auto effect = graphics::CreateRenderEffect(registry, IdString(id));
        ASSERT_NE(effect, nullptr) << id;
        effect->Begin(renderer);
        renderer.DrawTextureAtOrigin(picture, 0, core::CColor(255, 255, 255, 255));
        effect->End(renderer);
        classes.insert(typeid(*effect).name());
    }
    renderer.GetBatcher().EndScene();
    EXPECT_EQ(classes.size(), registry.GetClassNames().size());
    for (const test::CLogCapture::Line& line : log.Lines())
        EXPECT_LT(line.level, misc::LogError) << line.category << ": " << line.text;
    renderer.ResetBindings();
}

} // namespace
