#pragma once

namespace game
{

class CAirplane;
class CCar;
class CDepot;
class CLevelGoals;
class CWindow;

// What the running level asks of the window that shows it: the window itself (its labels, the menu button's
// time text, the parent of the house tips, the darkening fade), the medal icons, the goals table and the
// level's dialogs.
class ILevelWindow
{
public:
    virtual ~ILevelWindow() = default;

    virtual CWindow& GetWindow() = 0;

    // The medal icons: gold and silver with the time limit they show, in seconds; bronze only shows.
    virtual void ShowGoldTime(bool show, int seconds) = 0;
    virtual void ShowSilverTime(bool show, int seconds) = 0;
    virtual void ShowBronzeTime() = 0;

    // The goals table: filled when the level starts, refreshed whenever a goal's value changes.
    virtual void FillGoalsTable(const CLevelGoals& goals) = 0;
    virtual void UpdateGoalsTable() = 0;

    // A saved level starts at once, without the start-level dialog.
    virtual void StartSavedLevel() = 0;
    virtual void OpenStartLevelDialog() = 0;
    virtual void OpenEndLevelDialog() = 0;
    // The goals dialog over the level's number and its goals.
    virtual void OpenGoalsDialog(int levelNumber, const CLevelGoals& goals) = 0;
    // The shipment dialog: goods of the depot sold through the truck.
    virtual void ShowShipmentDialog(CDepot& depot, CCar& truck) = 0;
    // The airplane's order dialog.
    virtual void ShowPlaneDialog(CAirplane& airplane) = 0;
};

} // namespace game
