#pragma once

#include "qe/actions/Action.h"

namespace vx::core
{
class CTimeGroup;
}

namespace game
{

// What the game's windows and actions use of the running level, one at a time: its nestable pause, its
// runner of timed actions and its clock. The level's view implements it; it becomes the running level when it
// calls MakeRunning, and stays so until StopRunning or its destruction.
class IRunningLevel
{
public:
    IRunningLevel(const IRunningLevel&) = delete;
    IRunningLevel& operator=(const IRunningLevel&) = delete;

    // Null outside a level.
    static IRunningLevel* Instance();
    // The running level's clock; null, after the assertion, outside a level.
    static vx::core::CTimeGroup* RunningLevelClock();

    // Each true needs a false.
    virtual void SetPaused(bool pause) = 0;
    // Runs the action from the level clock's current total; the function is told when it has finished.
    virtual void StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                             void* data) = 0;
    // Null runs the level's actions on the actions group.
    virtual vx::core::CTimeGroup* GetLevelClock() const = 0;

protected:
    IRunningLevel() = default;
    virtual ~IRunningLevel();

    void MakeRunning();
    // Does nothing when another level is running.
    void StopRunning();
};

} // namespace game
