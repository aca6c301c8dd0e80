/*
 * Sets up a real game folder's levels for picture tests and plays them in 16 ms steps on a clock
 * the tests move themselves. ShowLevel puts a game window over a parent, the Play methods advance
 * the clock and update that parent, and MatchesGolden draws it and compares the pixels with a
 * stored image. ShowLevel or Open has to come first, as the other methods use the window it
 * creates.
 */
#include "FarmLevelGoldenFixture.h"

#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"
#include "Misc/GameResources.h"
#include "Misc/GameTimeGroup.h"

#include "../FarmHarness.h"

#include "game/GameScreens.h"
#include "support/GoldenImage.h"
#include "support/StretchedCapture.h"
#include "support/TextFiles.h"

#include "vx/graphics/ParticleRandom.h"
#include "vx/gui/InputKeys.h"
#include "vx/misc/Random.h"

#include <filesystem>

namespace game::test
{

void LoadGameFolderTables(CLevelTable& levels)
{
    // Whatever tables an earlier test left go first.
    CFarmHarness::ResetTables();
    CPet::LoadSettings();
    CProduct::LoadSettings();
    CHouse::LoadSettings();
    if (const auto table = LoadSettingsFile(vx::IdString("levels")))
        levels.Load(*table);
    // Only the address is handed over, so the table must outlive its use by the game types.
    CGameTypes::Instance().SetLevels(&levels);
    CGameTypes::Instance().Load();
}

CFarmLevelGoldenFixture::CFarmLevelGoldenFixture()
{
    PrepareGameScreens(m_Time);
    m_Info.Merge(vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" / "config" / "config.xml"));
    m_Host.m_ScreenSize = {kDesignWidth, kDesignHeight};
    m_Packages.SetPackages("main_package main game");
    m_Packages.WaitForPackages();
    m_Folder.Factory().LoadLevels();
    LoadGameFolderTables(m_Levels);
    // A fixed seed and reset particles make random choices repeat, without which the picture would
    // differ between runs.
    vx::misc::Srand(1);
    vx::graphics::CParticleRandom::Instance().Reset();
}

CFarmLevelGoldenFixture::~CFarmLevelGoldenFixture()
{
    // The windows go first, while the tables and packages they were built from are still loaded.
    m_Window = nullptr;
    m_Parent = nullptr;
    CFarmHarness::ResetTables();
    m_Packages.ReleasePackages();
    g_GameTimeGroup = nullptr;
}

bool CFarmLevelGoldenFixture::PlayUntilStarted()
{
    // 3750 frames of 16 ms are 60 s.
    for (int frame = 0; frame < 3750 && !m_Window->GetLevelView().IsStarted(); ++frame)
    {
        if (const vx::misc::CPtr<vx::gui::CWindow> dialog = m_Window->GetModal())
            dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        m_Time.Advance(16);
        m_Parent->Update();
    }
    return m_Window->GetLevelView().IsStarted();
}

void CFarmLevelGoldenFixture::Play(int32_t ms)
{
    // Rounds up to whole frames: 1500 ms become 94 frames, or 1504 ms.
    for (int32_t played = 0; played < ms; played += 16)
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
}

bool CFarmLevelGoldenFixture::PlayUntil(const std::function<bool()>& done, int32_t ms)
{
    for (int32_t played = 0; played < ms && !done(); played += 16)
        Play(16);
    // Asked once more, so a condition met by the very last frame still counts.
    return done();
}

void CFarmLevelGoldenFixture::ShowLevel(int n)
{
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
    m_Parent = new CWindow();
    m_Window = new CGameWindow(m_Levels.Get(n), nullptr);
    m_Parent->ShowModal(m_Window);
}

bool CFarmLevelGoldenFixture::Open(int n, size_t animals)
{
    ShowLevel(n);
    if (!PlayUntilStarted())
        return false;
    const CLevelObjects& objects = m_Window->GetLevelView().Objects();
    // Runs at least one frame even if the animals are already there, and gives up after 600.
    for (int frame = 0; frame == 0 || (frame < 600 && objects.GetAnimals().size() < animals); ++frame)
        Play(16);
    // Exact, so more animals than expected fail too.
    return objects.GetAnimals().size() == animals;
}

void CFarmLevelGoldenFixture::ExpectNoErrorLines()
{
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

std::vector<uint8_t> CFarmLevelGoldenFixture::Capture()
{
    return vx::test::CaptureStretched(m_Renderer, *m_Parent, m_Graphics, kDesignWidth, kDesignHeight);
}

::testing::AssertionResult CFarmLevelGoldenFixture::MatchesGolden(const std::string& golden)
{
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    return vx::test::MatchesGolden(golden, Capture(), kWidth, kHeight, gl.GetGlRenderer(), gl.GetGlVersion());
}

} // namespace game::test
