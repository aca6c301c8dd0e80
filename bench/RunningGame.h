#pragma once

#include "GameApplication.h"

#include "support/ScopedWorkingDirectory.h"
#include "support/TestGraphics.h"

#include "vx/gui/Window.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vx::bench
{

// The game's application started over a fake shell from the game folder, as the game starts, with a fresh
// player of its own and its graphics on the recording device; it stands on its first window, the main menu.
class CRunningGame
{
public:
    CRunningGame();
    ~CRunningGame();
    CRunningGame(const CRunningGame&) = delete;
    CRunningGame& operator=(const CRunningGame&) = delete;

    bool Started() const { return m_Started; }

    // One frame's update and render steps; the heap allocations they made, less the blocks of the device's
    // own records of the frame.
    uint64_t Frame();
    // Frames until done answers true, at most a minute of them; done's last answer.
    bool FramesUntil(const std::function<bool()>& done);
    // The device records of every frame so far.
    uint64_t Records() const { return m_Records; }

    // The window shown over all the others.
    gui::CWindow* Top() const;
    // Presses the top window's button of that id; false without one.
    bool Press(const char* id) const;

private:
    const test::CScopedWorkingDirectory m_GameFolder{VX_GAME_DIR};
    test::CTestGraphics m_Graphics{platform::gfx::Backend::Recording};
    std::unique_ptr<game::CGameApplication> m_App;
    bool m_Started = false;
    uint64_t m_Records = 0;
};

} // namespace vx::bench
