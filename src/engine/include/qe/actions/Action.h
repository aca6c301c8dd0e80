#pragma once

#include "vx/misc/Ptr.h"
#include "vx/misc/RefCountedObj.h"

#include <cstdint>

namespace vx::core
{
class CTimeGroup;
class CTimeSystem;
} // namespace vx::core

namespace qe::actions
{

class CAction;

// Called by a runner when an action it holds has finished: with the data stored beside it and the action.
using CompletionFunction = void (*)(void* data, const vx::misc::CPtr<CAction>& action);

// The time group of widget actions and plain delays, created in the time system when it is missing; it runs
// on while a level is paused.
vx::core::CTimeGroup& ActionsGroup(vx::core::CTimeSystem& timeSystem);
// The same in the process's time system.
vx::core::CTimeGroup& ActionsGroup();

// Something that changes over a duration in ms on the total of its time group. A runner starts it, updates it
// every frame until it has finished and then calls its completion function. Finishing applies the final
// state; a finished action is never updated again. An action whose target has gone finishes at its next
// update without touching it, and completes as any finished action does.
class CAction : public vx::misc::CRefCountedObj
{
public:
    ~CAction() override = default;

    // Start time := last update time := time, or the group's total for 0.
    virtual void Start(int32_t time);
    virtual uint32_t GetDuration() const { return m_Duration; }
    // Sets the finished flag and applies the final state; finishing again applies it again.
    virtual void Finish();
    virtual void Update() = 0;
    // What the runner does when it drops a cancelled action.
    virtual void Cancel() {}
    virtual void ApplyFinalState() {}
    // True once the object the action changes has been destroyed; actions that change nothing never lose it.
    virtual bool IsTargetGone() const { return false; }

    bool IsFinished() const { return m_Finished; }
    bool IsCancelled() const { return m_Cancelled; }
    // Its runner calls Cancel and drops it without its callback at its next update.
    void MarkCancelled() { m_Cancelled = true; }
    // Stored by the runner the action is handed to, replacing any earlier pair.
    void SetCompletion(CompletionFunction function, void* data)
    {
        m_Function = function;
        m_Data = data;
    }
    // Calls the completion function when both it and its data are set.
    void Complete(const vx::misc::CPtr<CAction>& self) const;

    vx::core::CTimeGroup& GetGroup() const { return *m_Group; }
    // The group's total, ms.
    int32_t Now() const;
    int32_t GetStartTime() const { return m_StartTime; }
    int32_t GetLastDelta() const { return m_LastDelta; }

protected:
    // A null group means the actions group.
    CAction(uint32_t duration, vx::core::CTimeGroup* group);

    // The delta bookkeeping of every update; true while the action still runs, with the elapsed ms since its
    // start. Past its duration (an unsigned comparison) the action finishes instead; with its target gone it
    // finishes without applying its final state.
    bool Step(int32_t& elapsed);
    // The delta bookkeeping without the time test (composites finish through their children).
    void TrackDelta();

    uint32_t m_Duration;
    int32_t m_StartTime = 0;
    int32_t m_LastUpdateTime = 0;
    int32_t m_LastDelta = 0;
    vx::core::CTimeGroup* m_Group;

private:
    bool m_Finished = false;
    bool m_Cancelled = false;
    CompletionFunction m_Function = nullptr;
    void* m_Data = nullptr;
};

using ActionPtr = vx::misc::CPtr<CAction>;

} // namespace qe::actions
