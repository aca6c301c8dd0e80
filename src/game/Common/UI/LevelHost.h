#pragma once

namespace game
{

// The window that shows a level window as its modal child, as the level window sees it: told how the level
// was left. The level window finds it as its parent window.
class ILevelHost
{
public:
    virtual ~ILevelHost() = default;

    // The level of that number was won and its window has gone.
    virtual void OnLevelFinished(int levelNumber) = 0;
    // The level of that number starts again, afresh, once its window has gone.
    virtual void RequestRestart(int levelNumber) = 0;
    // The player goes back to the main menu.
    virtual void CloseToMainMenu() = 0;
};

} // namespace game
