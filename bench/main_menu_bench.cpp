// The main menu's first frame from a cold resource manager: the menu of the player "Player" built from the
// main package's Gui under the game's configuration and opened in the game folder, the sounds silent, drawn
// once at 1920 x 1080.
//
// Each iteration, from a cold resource manager: register "game.pack", finish "main_package", build the
// menu, draw and capture its first frame (every texture decoded and uploaded), drop it, unload. The peer
// is libpng's simplified API decoding from memory, to the engine's pixel layout, the pictures that frame
// decodes: one untimed pass before the loop draws the menu and then reads, through the resource manager as
// the graphics factory does, the PNG of every asset surface that has a device texture, each surface once.
// Counters give each phase in ms, the peer's pictures and the first frame over the peer.
//
// The menu is built as the run's first one, so its frame has the branch logos over it. Each pass also loads
// the branch's logos alone (the folder listed, every PNG decoded and uploaded), against
// vx::graphics::LoadTexture of the same PNG alone; the counters give both and the branch over its peer.
#include "GameWidgetKinds.h"
#include "MainMenu/Branch.h"
#include "MainMenu/MainMenuWindow.h"

#include "game/profiles/ScopedPlayer.h"
#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TestGraphics.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/ImageTexture.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/res/AssetData.h"
#include "vx/res/ImageAssetDesc.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/StringsFactory.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <memory>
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
// The game folder's one branch logo.
constexpr const char16_t* kBranchLogo = u"branches/meadowlark.png";

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

using Pictures = std::vector<std::vector<uint8_t>>;

// Decodes every picture as the engine's decoder does: 8-bit blue, green, red, alpha into a buffer left
// uninitialised. The bytes touched, so nothing is optimised away.
size_t DecodeWithLibpng(const Pictures& pictures)
{
    size_t total = 0;
    for (const std::vector<uint8_t>& bytes : pictures)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            continue;
        image.format = PNG_FORMAT_BGRA;
        const size_t size = PNG_IMAGE_SIZE(image);
        const auto pixels = std::make_unique_for_overwrite<uint8_t[]>(size);
        if (png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr))
            total += size + pixels[size / 2];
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
        game::CMainMenuWindow::s_FirstMenu = true;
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

// The PNG bytes of every asset surface with a device texture, each surface once (atlas rectangles and
// animations share their image's), read through the resource manager as the graphics factory reads them.
Pictures DecodedPictures(const graphics::CGraphicsFactory& factory)
{
    std::vector<const graphics::CSurface*> seen;
    Pictures pictures;
    for (const std::shared_ptr<graphics::CTexture>& texture : factory.GetTextures())
    {
        const graphics::CSurface* surface = texture->m_Surface;
        if (!surface || !surface->GetDeviceTexture() || !surface->GetOwner() ||
            std::find(seen.begin(), seen.end(), surface) != seen.end())
            continue;
        seen.push_back(surface);
        std::unique_ptr<res::CAssetData> data;
        if (g_ResourceManager->GetAssetData(*surface->GetOwner(), data) == res::ResOk && data &&
            data->blockCount > 0)
        {
            const fs::CFileData& block = data->blocks[0];
            if (block.size >= 8 && png_sig_cmp(block.data, 0, 8) == 0)
                pictures.emplace_back(block.data, block.data + block.size);
        }
        res::CAssetData::Destroy(std::move(data), true);
    }
    return pictures;
}

struct SPhases
{
    double m_RegisterMs = 0;
    double m_LoadMs = 0;
    double m_FrameMs = 0;
    double m_UnloadMs = 0;
    double m_BranchMs = 0;      // the branch's logos loaded alone
    double m_LoadTextureMs = 0; // its PNG through LoadTexture alone
};

// The branch's logo load, then its peer, each once; the textures go with the pass's graphics factory.
void LoadBranchLogos(SPhases& phases)
{
    const Clock::time_point start = Clock::now();
    {
        const misc::CPtr<game::CBranch> branch = new game::CBranch();
        benchmark::DoNotOptimize(branch->GetLogoCount());
    }
    const Clock::time_point branchLoaded = Clock::now();
    benchmark::DoNotOptimize(graphics::LoadTexture(CPathString(kBranchLogo)));
    const Clock::time_point textureLoaded = Clock::now();
    phases.m_BranchMs = Ms(start, branchLoaded);
    phases.m_LoadTextureMs = Ms(branchLoaded, textureLoaded);
}

// One pass from a cold resource manager; `onDrawn` sees the graphics factory after the frame is captured,
// before anything is dropped, outside every phase.
template <typename OnDrawn> SPhases DrawColdFirstFrame(test::CTestGraphics& graphics, OnDrawn onDrawn)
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
    // The current player: the first one's cursor choice loads the process-wide cursors from this pack.
    const game::test::CScopedPlayer player;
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

    onDrawn(factory);
    SPhases phases;
    LoadBranchLogos(phases);
    const Clock::time_point unloading = Clock::now();
    menu.Drop();
    holder.ReleasePackages();
    packs.UnregisterPackages(res::GamePackName);
    factory.Update();
    g_GraphicsFactory = nullptr;
    g_ParticlesFactory = nullptr;
    g_StringsFactory = nullptr;
    g_FontsFactory = nullptr;
    const Clock::time_point unloaded = Clock::now();
    phases.m_RegisterMs = Ms(start, registered);
    phases.m_LoadMs = Ms(registered, loaded);
    phases.m_FrameMs = Ms(loaded, drawn);
    phases.m_UnloadMs = Ms(unloading, unloaded);
    return phases;
}

void MeasureColdFirstFrame(benchmark::State& state)
{
    test::CTestGraphics graphics(platform::gfx::Backend::Headless, kWidth, kHeight);
    if (!graphics.HasDevice())
    {
        state.SkipWithError("no headless OpenGL device");
        return;
    }
    Pictures pictures;
    DrawColdFirstFrame(graphics, [&](const graphics::CGraphicsFactory& factory)
                       { pictures = DecodedPictures(factory); });
    if (pictures.empty())
    {
        state.SkipWithError("the first frame decoded no PNG picture");
        return;
    }
    SPhases total;
    double peerMs = 0;
    for (auto _ : state)
    {
        const SPhases pass = DrawColdFirstFrame(graphics, [](const graphics::CGraphicsFactory&) {});
        total.m_RegisterMs += pass.m_RegisterMs;
        total.m_LoadMs += pass.m_LoadMs;
        total.m_FrameMs += pass.m_FrameMs;
        total.m_UnloadMs += pass.m_UnloadMs;
        total.m_BranchMs += pass.m_BranchMs;
        total.m_LoadTextureMs += pass.m_LoadTextureMs;

        const Clock::time_point decoding = Clock::now();
        benchmark::DoNotOptimize(DecodeWithLibpng(pictures));
        peerMs += Ms(decoding, Clock::now());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["register_ms"] = total.m_RegisterMs / n;
    state.counters["load_ms"] = total.m_LoadMs / n;
    state.counters["first_frame_ms"] = total.m_FrameMs / n;
    state.counters["unload_ms"] = total.m_UnloadMs / n;
    state.counters["total_ms"] =
        (total.m_RegisterMs + total.m_LoadMs + total.m_FrameMs + total.m_UnloadMs) / n;
    state.counters["peer_libpng_ms"] = peerMs / n;
    state.counters["peer_pictures"] = static_cast<double>(pictures.size());
    state.counters["frame_over_peer"] = peerMs > 0 ? total.m_FrameMs / peerMs : 0;
    state.counters["branch_load_ms"] = total.m_BranchMs / n;
    state.counters["peer_load_texture_ms"] = total.m_LoadTextureMs / n;
    state.counters["branch_over_peer"] = total.m_LoadTextureMs > 0 ? total.m_BranchMs / total.m_LoadTextureMs : 0;
}

void BM_MainMenuFirstFrame(benchmark::State& state)
{
    test::UsePrivateDataHome();
    const test::CScopedWorkingDirectory gameFolder(VX_GAME_DIR);
    const test::CRecordingAudioManager audio;
    test::CScopedApplicationInfo info("<settings debug=\"0\"/>");
    info.Merge(test::ReadXmlBody(VX_DATA_SOURCE "/main/config/config.xml")); // the buttons' tween effects
    gui::RegisterEngineWidgets();
    game::RegisterGameWidgets();
    MeasureColdFirstFrame(state);
}

BENCHMARK(BM_MainMenuFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
