#pragma once

#include "Common/UI/Window.h"
#include "Game/levels/LevelTable.h"
#include "map/MapWindow.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../Common/UI/UiFixture.h"
#include "game/GameFolderLevels.h"

#include "support/FreshRandom.h"
#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/TestGraphics.h"
#include "support/gui/FakeGuiHost.h"

#include "vx/graphics/Renderer.h"
#include "vx/res/PackagesHolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game
{
class CMapMissionObject;
}

namespace game::test
{

// The world map of the built game folder in its window over a parent window, as the game sets it up: the
// packages "main_package", "main", "common" and "map", the game's configuration and level table, a player of
// its own, the sounds recorded, drawn on headless OpenGL at a quarter of the design's size on a clock of the
// test's own, with the random numbers of a fresh thread.
class CMapFixture : public testing::Test
{
protected:
    static constexpr uint32_t kWidth = 683;
    static constexpr uint32_t kHeight = 384;
    static constexpr float kDesignWidth = 2732.0f;
    static constexpr float kDesignHeight = 1536.0f;

    CMapFixture();
    ~CMapFixture() override;

    // The map window shown over the parent, one frame played: its markers have joined the scene.
    CMapWindow& OpenMap();
    // Frames of 16 ms of the parent for the ms.
    void Play(int32_t ms);
    // The map's marker of the level; fails the test when there is none.
    CMapMissionObject& Marker(int level);
    // The marker's place on the screen.
    vx::core::CVector2 OnScreen(const CMapMissionObject& marker);
    // The level's record in the player's profile: complete with the prize.
    void Win(int level, int prize);
    // The calls of the recording audio manager that played the sound.
    size_t Played(const std::string& sound) const;
    // The parent drawn stretched over the frame.
    std::vector<uint8_t> Capture();
    ::testing::AssertionResult MatchesGolden(const std::string& golden);

    const vx::test::CFreshRandom m_Random;
    vx::test::CScopedTimeSystem m_Time;
    vx::test::CLogCapture m_Log;
    vx::test::CRecordingAudioManager m_Audio;
    vx::test::CTestGraphics m_Graphics{vx::platform::gfx::Backend::Headless, kWidth, kHeight};
    CGameFolderLevels m_Folder;
    vx::test::CScopedApplicationInfo m_Info{"<settings debug=\"0\"/>"};
    vx::test::CFakeGuiHost m_Host;
    vx::res::CPackagesHolder m_Packages;
    CLevelTable m_Levels;
    const bool m_PrivateHome = (vx::test::UsePrivateDataHome(), true);
    vx::test::CTempDir m_Data;
    CProfileManager m_Profiles{vx::CPathString(m_Data.Path().u16string())};
    CProfile* m_Profile = nullptr;
    vx::graphics::CRenderer m_Renderer;
    vx::misc::CPtr<CWindow> m_Parent;
    vx::misc::CPtr<CMapWindow> m_Map;
};

} // namespace game::test
