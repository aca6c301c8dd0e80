#pragma once

#include "Common/UI/ViewConvert.h"
#include "Core/RunningLevel.h"
#include "Game/LevelGoals.h"
#include "Game/LevelObjects.h"
#include "actions/ActionClient.h"

#include "qe/SavableState.h"
#include "qe/actions/Action.h"
#include "qe/actions/ActionList.h"

#include <cstdint>
#include <memory>

namespace qe
{
class CLevel;
class CScene;
} // namespace qe

namespace vx::core
{
class CTimeGroup;
}

namespace game
{

class CLevelInfo;
class ILevelWindow;

// One running level: its quest level "GameLevel" with the scene "GameScene" and the level clock, its money and
// goals, and the lists through which the farm objects find each other. The level window holds it, builds it
// with itself and the level's definition, and forwards its update and the mouse to it. While active it is the
// running level (Instance): every game object runs its timed actions through it.
class CLevelView : public qe::CSavableState, public CActionClient, public IViewConvert, public IRunningLevel
{
public:
    // Where the fit of the level scene to the screen puts the scene: screen = scene × scale + offset.
    struct SSceneFit
    {
        int32_t m_OffsetX = 0;
        int32_t m_OffsetY = 0;
        float m_ScaleX = 1.0f;
        float m_ScaleY = 1.0f;
    };

    CLevelView(ILevelWindow& window, const CLevelInfo& definition);
    ~CLevelView() override;

    // The running level view; null outside a level.
    static CLevelView* Instance();

    // The quest level's script state: nothing to do.
    bool UpdateState() override { return false; }

    // Makes this view the running level and darkens the window.
    void Activate();

    // A nestable pause of the running level: each true needs a false; resuming an unpaused level does nothing.
    void SetPaused(bool pause) override;
    int GetPauseCount() const { return m_PauseCount; }

    // Runs the action on the view's runner from the level clock's current total; the function is told when
    // it has finished.
    void StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                     void* data) override;
    // The frame step of the view's actions.
    void UpdateActions() { m_Actions.Update(); }
    // The quest level's clock; null without a level.
    vx::core::CTimeGroup* GetLevelClock() const override;

    // Each coordinate truncated, then moved by the fit's offset and scale, and truncated again. A scale that is
    // not a positive number counts as 1.
    vx::core::CVector2 ScreenToScene(float x, float y) const override;
    vx::core::CVector2 SceneToScreen(float x, float y) const override;
    SSceneFit& SceneFit() { return m_SceneFit; }

    // Null when the level or its scene could not be made.
    qe::CLevel* GetLevel() const { return m_Level.get(); }
    qe::CScene* GetScene() const { return m_Scene; }
    const CLevelInfo& GetLevelInfo() const { return m_LevelInfo; }
    ILevelWindow& GetWindow() const { return m_Window; }

    // The level money; the caller checks a spending against it first.
    void AddCoins(int amount);
    int GetCoinsCount() const { return m_Coins; }

    // The goal of the type (when the level has one) moves; every goal met wins the level.
    void AddGoalProgress(int type, int amount);
    // The animals' goal (32) takes the number of arrived animals.
    void SetGoalValue(int value);
    // A goal of the type not yet met loses one.
    void RemoveGoalProgress(int type);
    const CLevelGoals& GetGoals() const { return m_Goals; }
    // The end-level dialog opens, once; the level's save file goes and the level is never saved again.
    void WinLevel();
    bool IsWon() const { return m_Won; }

    // The level's animals, predators, products and food.
    CLevelObjects& Objects() { return m_Objects; }

private:
    void CheckWin();

    const CLevelInfo& m_LevelInfo;
    ILevelWindow& m_Window;
    qe::actions::CActionList m_Actions;
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Scene = nullptr;
    SSceneFit m_SceneFit;
    mutable bool m_ScaleReported = false;
    int m_PauseCount = 0;
    int m_Coins = 0;
    bool m_Won = false;
    CLevelGoals m_Goals;
    CLevelObjects m_Objects{*this};
};

} // namespace game
