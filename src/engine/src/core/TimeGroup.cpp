/*
 * Passes a time step down the group tree: the delta that Advance returns drives this group's
 * timers first, then its child groups.
 */
#include "vx/core/TimeGroup.h"

#include "vx/core/Timer.h"

namespace vx::core
{

CTimeGroup::CTimeGroup(CTimeSystem& system, const TimeGroupName& name, CTimeGroup* parent)
    : m_Name(name), m_Parent(parent), m_System(system)
{
}

void CTimeGroup::Update(int32_t parentDeltaMs)
{
    const int32_t delta = Advance(parentDeltaMs);
    for (CTimer* timer : m_Timers)
        timer->Update(delta);
    for (CTimeGroup* child : m_Children)
        child->Update(delta);
}

} // namespace vx::core
