// The main menu's first frame from a cold resource manager: the menu of the player "Player" built from the
// main package's Gui under the game's configuration and opened in the game folder, the sounds silent, drawn
// once at 1920 x 1080.
//
// Each iteration, from a cold resource manager: register "game.pack", finish "main_package", build the
// menu, draw and capture its first frame (every texture decoded and uploaded), drop it, unload. The peer
// is libpng's simplified API decoding the background, the windmill strip and the font sheet from memory.
// Counters give each phase in ms and the first frame over the peer.
#include "Common/UI/GameWidgetKinds.h"
#include "MainMenu/MainMenuWindow.h"
#include "profiles/ProfileManager.h"

#include "support/BinaryFiles.h"
#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TestGraphics.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/StringsFactory.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

using namespace vx;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kWidth = 1920;
constexpr uint32_t kHeight = 1080;
// The virtual screen the frame is drawn on, stretched over the back buffer.
constexpr int kSourceWidth = 2730;
constexpr int kSourceHeight = 1536;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Decodes every picture to RGBA; the bytes touched, so nothing is optimised away.
size_t DecodeWithLibpng(const std::vector<std::vector<uint8_t>>& pictures)
{
    size_t total = 0;
    for (const std::vector<uint8_t>& bytes : pictures)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            continue;
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            total += pixels.size() + pixels[pixels.size() / 2];
    }
    return total;
}

// The menu's Gui factory, made before "game.pack" registers so that it sees the packages load; the menu
// is the top window of a virtual screen of the frame's source size.
class CColdMainMenu
{
public:
    CColdMainMenu()
    {
        g_GuiFactory = &m_Gui;
        m_Host.m_ScreenSize = {float(kSourceWidth), float(kSourceHeight)};
    }
    ~CColdMainMenu() { g_GuiFactory = nullptr; }
    CColdMainMenu(const CColdMainMenu&) = delete;
    CColdMainMenu& operator=(const CColdMainMenu&) = delete;

    void Build()
    {
        m_Menu = new game::CMainMenuWindow();
        m_Host.m_TopWindow = m_Menu;
        m_Menu->Open();
    }
    void Draw(graphics::CRenderer& renderer) { m_Menu->Draw(renderer); }
    void Drop()
    {
        m_Host.m_TopWindow = nullptr;
        m_Menu = nullptr;
    }

private:
    gui::CGuiFactory m_Gui;
    test::CFakeGuiHost m_Host;
    misc::CPtr<game::CMainMenuWindow> m_Menu;
};

void MeasureColdFirstFrame(benchmark::State& state)
{
    test::CTestGraphics graphics(platform::gfx::Backend::Headless, kWidth, kHeight);
    if (!graphics.HasDevice())
    {
        state.SkipWithError("no headless OpenGL device");
        return;
    }
    const std::vector<std::vector<uint8_t>> pictures = {
        test::ReadBinaryFile(VX_BENCH_GENERATED "/images/bg_meadow.png"),
        test::ReadBinaryFile(VX_BENCH_GENERATED "/images/windmill_frames.png"),
        test::ReadBinaryFile(VX_BENCH_GENERATED "/fonts/font_text.png")};
    double registerMs = 0, loadMs = 0, frameMs = 0, unloadMs = 0, peerMs = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        test::CResourceManagerScope manager;
        graphics::CGraphicsFactory factory(core::CTimeSystem::Instance());
        res::CStringsFactory strings(IdString("en"));
        graphics::CFontsFactory fonts;
        anim::CClipsFactory clips;
        graphics::CParticlesFactory particles;
        g_ClipsFactory = &clips;
        g_ParticlesFactory = &particles;
        g_GraphicsFactory = &factory;
        g_StringsFactory = &strings;
        g_FontsFactory = &fonts;
        CColdMainMenu menu;
        fs::CGamePackManager packs;
        fs::CFileAccessProviders::SRoots roots;
        roots.workingDir = CPathString(u"" VX_GAME_DIR);
        const fs::CFileAccessProviders providers(roots, packs);
        packs.Init(providers);
        packs.SetPackageRegistrar(g_ResourceManager);
        packs.RegisterPackages(res::GamePackName);
        const Clock::time_point registered = Clock::now();

        res::CPackagesHolder holder;
        holder.SetPackages(res::MainPackageName.Text());
        holder.WaitForPackages();
        const Clock::time_point loaded = Clock::now();

        graphics::CRenderer renderer;
        renderer.InitGraphics();
        renderer.m_Width = kWidth;
        renderer.m_Height = kHeight;
        renderer.DisableAspectKeeping();
        renderer.SetSourceSize(kSourceWidth, kSourceHeight);
        menu.Build();
        renderer.BeginFrame();
        menu.Draw(renderer);
        renderer.GetBatcher().EndScene();
        benchmark::DoNotOptimize(graphics.Gl().CaptureBackBuffer());
        const Clock::time_point drawn = Clock::now();

        menu.Drop();
        holder.ReleasePackages();
        packs.UnregisterPackages(res::GamePackName);
        factory.Update();
        g_GraphicsFactory = nullptr;
        g_ParticlesFactory = nullptr;
        g_StringsFactory = nullptr;
        g_FontsFactory = nullptr;
        const Clock::time_point unloaded = Clock::now();

        benchmark::DoNotOptimize(DecodeWithLibpng(pictures));
        const Clock::time_point decoded = Clock::now();

        registerMs += Ms(start, registered);
        loadMs += Ms(registered, loaded);
        frameMs += Ms(loaded, drawn);
        unloadMs += Ms(drawn, unloaded);
        peerMs += Ms(unloaded, decoded);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["register_ms"] = registerMs / n;
    state.counters["load_ms"] = loadMs / n;
    state.counters["first_frame_ms"] = frameMs / n;
    state.counters["unload_ms"] = unloadMs / n;
    state.counters["total_ms"] = (registerMs + loadMs + frameMs + unloadMs) / n;
    state.counters["peer_libpng_ms"] = peerMs / n;
    state.counters["frame_over_peer"] = peerMs > 0 ? frameMs / peerMs : 0;
}

// The game's configuration file without its XML declaration: the buttons' tween effects.
std::string Configuration()
{
    const std::string body = test::ReadTextFile(VX_DATA_SOURCE "/main/config/config.xml");
    return body.substr(body.find("?>") + 2);
}

void BM_MainMenuFirstFrame(benchmark::State& state)
{
    test::UsePrivateDataHome();
    const test::CScopedWorkingDirectory gameFolder(VX_GAME_DIR);
    const test::CRecordingAudioManager audio;
    // A current profile applies its cursor choice. Made before any graphics factory, the cursors have no
    // pictures (their loads assert once here); the frame draws no cursor anyway.
    test::TestCursors();
    test::CScopedApplicationInfo info("<settings debug=\"0\"/>");
    info.Merge(Configuration());
    gui::RegisterEngineWidgets();
    game::RegisterGameWidgets();
    game::CProfileManager& profiles = game::CProfileManager::Instance();
    profiles.SetCurrentProfile(profiles.AddProfile(game::CProfile::Name(u"Player")));
    MeasureColdFirstFrame(state);
    profiles.ClearProfiles();
}

BENCHMARK(BM_MainMenuFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
