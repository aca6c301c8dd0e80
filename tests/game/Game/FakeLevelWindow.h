#pragma once

#include "Common/UI/Window.h"
#include "Game/LevelWindow.h"

#include "support/TestRendering.h"

#include <optional>
#include <string>
#include <vector>

namespace game::test
{

// A level window of the tests: a game window with "menu_button" (a caption), "balance_label" and the six buy
// buttons, on a recording device of its own or on the rendering given, which logs every call the level makes
// of it.
class CFakeLevelWindow final : public ILevelWindow
{
public:
    CFakeLevelWindow();
    // On a rendering that outlives the window: its graphics factory, and the textures loaded into it, stay
    // when the window goes, as the game's do when it leaves a level.
    explicit CFakeLevelWindow(vx::test::CTestRendering& rendering);

    CWindow& GetWindow() override { return *m_Window; }
    void ShowGoldTime(bool show, int seconds) override;
    void ShowSilverTime(bool show, int seconds) override;
    void ShowBronzeTime() override;
    void FillGoalsTable(const CLevelGoals& goals) override;
    void UpdateGoalsTable() override;
    void StartSavedLevel() override;
    void OpenStartLevelDialog() override;
    void OpenEndLevelDialog() override;
    void OpenGoalsDialog(int levelNumber, const CLevelGoals& goals) override;
    void ShowShipmentDialog(CDepot& depot, CCar& truck) override;
    void ShowPlaneDialog(CAirplane& airplane) override;

    // The texts of "balance_label" and of the menu button's caption.
    std::u16string Balance() const;
    std::u16string MenuText() const;

    // The calls since the last Take, oldest first; UpdateGoalsTable only when counted.
    std::vector<std::string> Take();
    int m_GoalsUpdates = 0;

private:
    std::optional<vx::test::CTestRendering> m_OwnRendering;
    vx::misc::CPtr<CWindow> m_Window;
    std::vector<std::string> m_Calls;
};

} // namespace game::test
