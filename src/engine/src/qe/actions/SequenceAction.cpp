/*
 * Runs its children one after another, with only the current one in the runner. StepChildren()
 * picks the child due now, and its completion callback advances the index and calls StepChildren()
 * again until none is left.
 */
#include "qe/actions/SequenceAction.h"

#include <cstdint>
#include <iterator>

namespace qe::actions
{

namespace
{

uint32_t SumOfDurations(const std::vector<ActionPtr>& children)
{
    uint32_t sum = 0;
    for (const ActionPtr& child : children)
        sum += child->GetDuration();
    return sum;
}

} // namespace

CSequenceAction::CSequenceAction(std::vector<ActionPtr> children) : CCompositeAction(std::move(children))
{
    m_Duration = SumOfDurations(m_Children);
}

CSequenceAction::CSequenceAction(const ActionPtr& first, const ActionPtr& second, const ActionPtr& third)
    : CSequenceAction(NonNull(std::data({first, second, third}), 3))
{
}

CSequenceAction::CSequenceAction(const ActionPtr (&actions)[2]) : CSequenceAction(NonNull(actions, 2)) {}

void CSequenceAction::Start(int32_t time)
{
    CAction::Start(time);
    m_Index = 0;
    m_ChildStart = m_StartTime;
    StepChildren();
}

void CSequenceAction::StepChildren()
{
    // Children that ended before now are only finished; the first one still running starts where the
    // one before it ended.
    const int64_t now = Now();
    // Started at 1000 with children of 100 and 200, at 1150 the first ended at 1100 and is
    // finished at once; the second runs until 1300 and starts as of 1100, already 50 in. The sum
    // is 64-bit so that it cannot overflow.
    while (m_Index < m_Children.size())
    {
        CAction& child = *m_Children[m_Index];
        if (int64_t(m_ChildStart) + child.GetDuration() >= now)
            break;
        m_ChildStart += static_cast<int32_t>(child.GetDuration());
        child.Finish();
        ++m_Index;
    }
    if (m_Index >= m_Children.size())
    {
        Finish();
        return;
    }
    const ActionPtr& child = m_Children[m_Index];
    m_Runner.Run(child, &CSequenceAction::OnChildDone, this, false);
    child->Start(m_ChildStart);
}

void CSequenceAction::OnChildDone(void* data, const ActionPtr& child)
{
    auto& sequence = *static_cast<CSequenceAction*>(data);
    // StepChildren() may have gone past the last child already, and the index must not be used
    // then.
    if (sequence.m_Index >= sequence.m_Children.size())
    {
        sequence.Finish();
        return;
    }
    // Passed over whatever its duration said, so a child that ends early is not run again.
    if (sequence.m_Children[sequence.m_Index] == child)
    {
        // Advances by the nominal duration, not to the current time, so the delay until an update
        // notices the end does not pile up over the children.
        sequence.m_ChildStart += static_cast<int32_t>(child->GetDuration());
        ++sequence.m_Index;
    }
    sequence.StepChildren();
}

void CSequenceAction::Cancel()
{
    // Earlier children are finished and later ones not started yet, so only the current one needs
    // the mark.
    if (m_Index < m_Children.size())
        m_Children[m_Index]->MarkCancelled();
}

} // namespace qe::actions
