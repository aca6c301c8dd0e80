#pragma once

#include "Common/UI/Window.h"
#include "Game/UI/GameWindow.h"
#include "Game/levels/LevelTable.h"

#include "../../Common/UI/UiFixture.h"
#include "game/GameFolderLevels.h"
#include "game/profiles/ScopedPlayer.h"

#include "support/FreshRandom.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestGraphics.h"
#include "support/gui/FakeGuiHost.h"

#include "vx/graphics/Renderer.h"
#include "vx/res/PackagesHolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game::test
{

// The type tables and the level table of the loaded game folder's configuration, in place of whatever tables
// an earlier test left; the game types answer from levels.
void LoadGameFolderTables(CLevelTable& levels);

// Level 1 of the built game folder in its game window, as the game sets it up: the packages "main_package",
// "main" and "game" loaded, the game's configuration, the type tables and the level table, the player
// "Player", the sounds silent, the game's widget and scene object kinds, drawn on headless OpenGL on a clock
// of the test's own, with the random numbers of a fresh thread.
class CFarmLevelGoldenFixture : public testing::Test
{
protected:
    static constexpr uint32_t kWidth = 683; // the level's 2732 x 1536 at a quarter
    static constexpr uint32_t kHeight = 384;
    static constexpr float kDesignWidth = 2732.0f;
    static constexpr float kDesignHeight = 1536.0f;

    CFarmLevelGoldenFixture();
    ~CFarmLevelGoldenFixture() override;

    // Frames of 16 ms until play has begun, at most a minute of them; the start dialog is closed as soon
    // as it opens.
    bool PlayUntilStarted();
    // Frames of 16 ms for the level clock's ms.
    void Play(int32_t ms);
    // Frames of 16 ms until done answers true (asked before each), at most ms of them; answers done.
    bool PlayUntil(const std::function<bool()>& done, int32_t ms = 10000);
    // Level n's window shown over a parent, not yet played.
    void ShowLevel(int n);
    // Level n in its window, played until play has begun and the level's animals have landed.
    bool Open(int n, size_t animals);
    // No line of the run was an error.
    void ExpectNoErrorLines();
    // The parent drawn stretched over the frame, the design's virtual screen.
    std::vector<uint8_t> Capture();
    // The capture against the golden of that name below tests/golden.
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
    const CScopedPlayer m_Player;
    vx::graphics::CRenderer m_Renderer;
    vx::misc::CPtr<CWindow> m_Parent;
    vx::misc::CPtr<CGameWindow> m_Window;
};

} // namespace game::test
