/*
 * Gives timed actions their clock and life cycle: Start() fixes the start time, Step() measures
 * the time since then at each update and calls Finish() once the duration is over, and Complete()
 * hands the action to its callback.
 */
#include "qe/actions/Action.h"

#include "qe/QuestNames.h"
#include "vx/core/TimeSystem.h"

namespace qe::actions
{

vx::core::CTimeGroup& ActionsGroup(vx::core::CTimeSystem& timeSystem)
{
    if (vx::core::CTimeGroup* group = timeSystem.FindGroup(ActionsTimeGroup))
        return *group;
    return *timeSystem.CreateGroup(ActionsTimeGroup);
}

vx::core::CTimeGroup& ActionsGroup()
{
    return ActionsGroup(vx::core::CTimeSystem::Instance());
}

CAction::CAction(uint32_t duration, vx::core::CTimeGroup* group)
    : m_Duration(duration), m_Group(group ? group : &ActionsGroup())
{
}

int32_t CAction::Now() const
{
    return m_Group->GetTotal();
}

void CAction::Start(int32_t time)
{
    // Zero stands for the group's current time, not for a start at time 0.
    m_StartTime = time != 0 ? time : Now();
    m_LastUpdateTime = m_StartTime;
}

void CAction::Finish()
{
    m_Finished = true;
    ApplyFinalState();
}

void CAction::Complete(const ActionPtr& self) const
{
    if (m_Function && m_Data)
        m_Function(m_Data, self);
}

void CAction::TrackDelta()
{
    const int32_t now = Now();
    m_LastDelta = now - m_LastUpdateTime;
    m_LastUpdateTime = now;
}

bool CAction::Step(int32_t& elapsed)
{
    TrackDelta();
    if (m_Finished)
        return false;
    // With the target gone the action ends without ApplyFinalState().
    if (IsTargetGone())
    {
        m_Finished = true;
        return false;
    }
    const int32_t now = m_LastUpdateTime;
    // The end itself still counts as running: started at 1000 for 100, the action gets elapsed 100
    // at 1100 and finishes from 1101 on.
    if (static_cast<uint32_t>(now) > static_cast<uint32_t>(m_StartTime) + m_Duration)
    {
        Finish();
        return false;
    }
    elapsed = now - m_StartTime;
    return true;
}

} // namespace qe::actions
