#pragma once

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedGlobal.h"
#include "support/TestGraphics.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/gui/GuiFactory.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/factories/StringsFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vx::gui
{
class CBaseWidget;
}

namespace game::test
{

// The built "game.pack" with "main_package" loaded into the graphics, particles, clips, strings, fonts and
// GUI factories, on headless OpenGL of the given size with the device's own texture limit (the background
// is 2732 wide), or on the recording device. The engine's widget kinds are registered.
class CGamePackFixture : public testing::Test
{
protected:
    CGamePackFixture(const char* language, uint32_t width, uint32_t height,
                     vx::platform::gfx::Backend backend = vx::platform::gfx::Backend::Headless);
    ~CGamePackFixture() override;

    // Draws the widget as the whole frame, a virtual screen of the source size stretched over the frame, and
    // compares the frame with the golden image.
    ::testing::AssertionResult DrawsAsGolden(vx::gui::CBaseWidget& root, float sourceWidth, float sourceHeight,
                                             const std::string& golden);

    vx::test::CLogCapture m_Log;
    vx::test::CTestGraphics m_Graphics;
    vx::test::CResourceManagerScope m_Manager;
    vx::graphics::CGraphicsFactory m_Factory{vx::core::CTimeSystem::Instance()};
    vx::anim::CClipsFactory m_Clips;
    vx::graphics::CParticlesFactory m_Particles;
    std::unique_ptr<vx::res::CStringsFactory> m_Strings;
    vx::graphics::CFontsFactory m_Fonts;
    vx::gui::CGuiFactory m_Gui;
    // The factories above stand in for the process-wide ones while the fixture lives.
    const vx::test::CScopedGlobal<vx::graphics::CGraphicsFactory> m_GraphicsGlobal{g_GraphicsFactory,
                                                                                   &m_Factory};
    const vx::test::CScopedGlobal<vx::anim::CClipsFactory> m_ClipsGlobal{g_ClipsFactory, &m_Clips};
    const vx::test::CScopedGlobal<vx::graphics::CParticlesFactory> m_ParticlesGlobal{g_ParticlesFactory,
                                                                                     &m_Particles};
    const vx::test::CScopedGlobal<vx::res::CStringsFactory> m_StringsGlobal{g_StringsFactory,
                                                                            m_Strings.get()};
    const vx::test::CScopedGlobal<vx::graphics::CFontsFactory> m_FontsGlobal{g_FontsFactory, &m_Fonts};
    const vx::test::CScopedGlobal<vx::gui::CGuiFactory> m_GuiGlobal{g_GuiFactory, &m_Gui};
    vx::fs::CGamePackManager m_Packs;
    std::unique_ptr<vx::fs::CFileAccessProviders> m_Providers;
    bool m_Registered = false;
    vx::res::CPackagesHolder m_Holder;
    vx::graphics::CRenderer m_Renderer;
};

} // namespace game::test
