#pragma once

#include "Common/UI/LevelHost.h"
#include "Common/UI/Window.h"

namespace vx::gui
{
class CWindow;
}

namespace game
{

// The screen between the main menu and the levels, for now without a picture of its own: a full-screen game
// window that plays the levels in turn. Its first update starts the first level whose record is not complete
// (the last once all are); a restart request is served at its next update; without a level window over it
// it closes itself, so leaving a level returns to the main menu.
class CMapWindow final : public CWindow, public ILevelHost
{
public:
    // The map as the menu's modal child.
    static void LoadAndOpen(vx::gui::CWindow& menu);

    CMapWindow();

    // The window, then the level to start or, with none over it, the window closes.
    void OnUpdate() override;

    // The level is chosen and becomes the profile's last; its window opens over the map.
    void StartLevel(int levelNumber);
    // The first level not complete in the current profile: 1 without a profile, the last read once all are.
    static int FirstLevelToPlay();

    // Raises LevelFinished.
    void OnLevelFinished(int levelNumber) override;
    // Served at the next update.
    void RequestRestart(int levelNumber) override;
    // The map closes.
    void CloseToMainMenu() override;

private:
    bool m_FirstUpdateDone = false;
    int m_RestartLevel = 0; // 0: none asked
};

} // namespace game
