/*
 * Loads the main package from the built game pack into the fixture's own factories and compares a
 * drawn widget with a stored image. The members put those factories in the global pointers before
 * the constructor's body runs, so loading can already find them there.
 */
#include "GamePackFixture.h"

#include "support/GoldenImage.h"

#include "vx/gui/BaseWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"

namespace game::test
{

CGamePackFixture::CGamePackFixture(const char* language, uint32_t width, uint32_t height,
                                   vx::platform::gfx::Backend backend)
    : m_Graphics(backend, width, height),
      m_Strings(std::make_unique<vx::res::CStringsFactory>(vx::IdString(language)))
{
    vx::gui::RegisterEngineWidgets();
    vx::fs::CFileAccessProviders::SRoots roots;
    roots.workingDir = vx::CPathString(u"" VX_GAME_DIR);
    m_Providers = std::make_unique<vx::fs::CFileAccessProviders>(roots, m_Packs);
    m_Packs.Init(*m_Providers);
    m_Packs.SetPackageRegistrar(g_ResourceManager);
    // The result is kept rather than checked here, so a test can examine it.
    m_Registered = m_Packs.RegisterPackages(vx::res::GamePackName);
    m_Holder.SetPackages(vx::res::MainPackageName.Text());
    // Waits so that a test's body starts after the loading.
    m_Holder.WaitForPackages();
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = static_cast<int32_t>(width);
    m_Renderer.m_Height = static_cast<int32_t>(height);
}

CGamePackFixture::~CGamePackFixture()
{
    // Undoes the constructor's steps in reverse: the holder lets go of its packages before the
    // pack is unregistered.
    m_Holder.ReleasePackages();
    m_Packs.UnregisterPackages(vx::res::GamePackName);
    m_Factory.Update();
}

::testing::AssertionResult CGamePackFixture::DrawsAsGolden(vx::gui::CBaseWidget& root, float sourceWidth,
                                                           float sourceHeight, const std::string& golden)
{
    m_Renderer.DisableAspectKeeping();
    m_Renderer.SetSourceSize(static_cast<int>(sourceWidth), static_cast<int>(sourceHeight));
    if (!m_Renderer.BeginFrame())
        return ::testing::AssertionFailure() << "no frame";
    root.Draw(m_Renderer);
    // The scene must be ended before the back buffer is captured, so that batched drawing is in
    // the picture.
    m_Renderer.GetBatcher().EndScene();
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    return vx::test::MatchesGolden(golden, gl.CaptureBackBuffer(), static_cast<uint32_t>(m_Renderer.m_Width),
                                   static_cast<uint32_t>(m_Renderer.m_Height), gl.GetGlRenderer(),
                                   gl.GetGlVersion());
}

} // namespace game::test
