#pragma once

#include "Core/RunningLevel.h"
#include "Game/LevelObjects.h"

#include "qe/actions/Action.h"
#include "qe/actions/ActionList.h"

namespace vx::core
{
class CTimeGroup;
}

namespace game
{

// The view of the running level, one at a time: what the windows and the game's actions use of it. The level
// simulation builds the rest of it.
class CLevelView : public IRunningLevel
{
public:
    // The clock of the view's level; null runs its level actions on the actions group.
    explicit CLevelView(vx::core::CTimeGroup* levelClock = nullptr);

    // The running level view; null outside a level.
    static CLevelView* Instance();

    // A nestable pause of the running level: each true needs a false.
    void SetPaused(bool pause) override;
    int GetPauseCount() const { return m_PauseCount; }

    // Runs the action on the view's runner from the level clock's current total; the function is told when
    // it has finished.
    void StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                     void* data) override;
    // The frame step of the view's actions.
    void UpdateActions() { m_Actions.Update(); }
    vx::core::CTimeGroup* GetLevelClock() const override { return m_LevelClock; }

    // The level's animals, predators, products and food.
    CLevelObjects& Objects() { return m_Objects; }

private:
    vx::core::CTimeGroup* m_LevelClock;
    qe::actions::CActionList m_Actions;
    int m_PauseCount = 0;
    CLevelObjects m_Objects{*this};
};

} // namespace game
