/*
 * Prepares the tables, packages, a player and a renderer for tests of the world map, shows the map
 * as a modal window of a parent and plays it frame by frame. The constructor loads what the
 * windows need; OpenMap() then creates them, and Play() advances the clock and updates the parent.
 * Play(), Marker(), OnScreen() and Capture() work on those windows, so OpenMap() has to come
 * first.
 */
#include "MapFixture.h"

#include "Game/levels/LevelState.h"
#include "Misc/GameTimeGroup.h"
#include "map/MapMissionObject.h"
#include "map/MapView.h"

#include "../Game/FarmHarness.h"
#include "../Game/UI/FarmLevelGoldenFixture.h"

#include "game/GameScreens.h"
#include "support/GoldenImage.h"
#include "support/StretchedCapture.h"
#include "support/TextFiles.h"
#include "support/gui/TestCursorHost.h"

#include "vx/misc/Random.h"

#include <filesystem>

namespace game::test
{

CMapFixture::CMapFixture()
{
    PrepareGameScreens(m_Time);
    vx::test::TestCursors();
    m_Info.Merge(
        vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main" / "config" / "config.xml"));
    m_Host.m_ScreenSize = {kDesignWidth, kDesignHeight};
    m_Packages.SetPackages("main_package main common map");
    m_Packages.WaitForPackages();
    m_Folder.Factory().LoadLevels();
    LoadGameFolderTables(m_Levels);
    vx::misc::Srand(1);
    m_Profile = m_Profiles.AddProfile(CProfile::Name(u"Player"));
    m_Profiles.SetCurrentProfile(m_Profile);
    m_Profiles.SaveProfile(m_Profile);
    m_Renderer.InitGraphics();
    m_Renderer.m_Width = kWidth;
    m_Renderer.m_Height = kHeight;
}

CMapFixture::~CMapFixture()
{
    // The windows are let go while the packages and tables still stand; left to the members' own
    // destruction, they would go after both.
    m_Map = nullptr;
    m_Parent = nullptr;
    CFarmHarness::ResetTables();
    m_Packages.ReleasePackages();
    g_GameTimeGroup = nullptr;
}

CMapWindow& CMapFixture::OpenMap()
{
    m_Parent = new CWindow();
    m_Map = new CMapWindow();
    m_Parent->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(m_Map.Get()));
    Play(16);
    return *m_Map;
}

void CMapFixture::Play(int32_t ms)
{
    // Rounds up to whole frames: 400 ms are 25 frames, 500 ms would be 32 frames or 512 ms.
    for (int32_t played = 0; played < ms; played += 16)
    {
        m_Time.Advance(16);
        m_Parent->Update();
    }
}

CMapMissionObject& CMapFixture::Marker(int level)
{
    CMapMissionObject* marker = m_Map->GetMapView().GetMarker(level);
    EXPECT_NE(marker, nullptr) << level;
    return *marker;
}

vx::core::CVector2 CMapFixture::OnScreen(const CMapMissionObject& marker)
{
    const vx::core::CVector2 at = marker.GetPosition();
    return m_Map->GetMapView().SceneToScreen(at.X, at.Y);
}

// Prize 2 shows as gold, 1 as silver and 0 as bronze.
void CMapFixture::Win(int level, int prize)
{
    CLevelState record(level);
    record.m_Complete = true;
    record.m_Prize = prize;
    m_Profile->SetLevelInfo(level, record);
}

size_t CMapFixture::Played(const std::string& sound) const
{
    // Matches by prefix, so a sound whose name only begins with the given one counts too.
    return m_Audio.CallsStartingWith("PlaySound " + sound).size();
}

std::vector<uint8_t> CMapFixture::Capture()
{
    return vx::test::CaptureStretched(m_Renderer, *m_Parent, m_Graphics, kDesignWidth, kDesignHeight);
}

::testing::AssertionResult CMapFixture::MatchesGolden(const std::string& golden)
{
    vx::platform::gfx::GlDevice& gl = m_Graphics.Gl();
    return vx::test::MatchesGolden(golden, Capture(), kWidth, kHeight, gl.GetGlRenderer(), gl.GetGlVersion());
}

} // namespace game::test
