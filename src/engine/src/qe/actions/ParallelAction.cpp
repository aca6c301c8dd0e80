/*
 * Runs its children side by side and finishes once all of them have. Start() hands them to the
 * runner, whose completion callback checks the whole set each time a child ends.
 */
#include "qe/actions/ParallelAction.h"

#include <algorithm>
#include <iterator>

namespace qe::actions
{

namespace
{

uint32_t LongestDuration(const std::vector<ActionPtr>& children)
{
    uint32_t longest = 0;
    for (const ActionPtr& child : children)
        longest = std::max(longest, child->GetDuration());
    return longest;
}

} // namespace

CParallelAction::CParallelAction(std::vector<ActionPtr> children) : CCompositeAction(std::move(children))
{
    // Can be set only here, as the base passes 0 for the duration.
    m_Duration = LongestDuration(m_Children);
}

// The temporary array lives until the delegated constructor returns, long enough for NonNull() to
// copy the pointers.
CParallelAction::CParallelAction(const ActionPtr& first, const ActionPtr& second, const ActionPtr& third)
    : CParallelAction(NonNull(std::data({first, second, third}), 3))
{
}

CParallelAction::CParallelAction(const ActionPtr* actions, size_t count)
    : CParallelAction(NonNull(actions, count))
{
}

void CParallelAction::Start(int32_t time)
{
    CAction::Start(time);
    for (const ActionPtr& child : m_Children)
    {
        // Run() is told not to start the child, as it would start it at the current time instead
        // of the time given here.
        m_Runner.Run(child, &CParallelAction::OnChildDone, this, false);
        child->Start(time);
    }
}

void CParallelAction::OnChildDone(void* data, const ActionPtr& /*child*/)
{
    auto& parallel = *static_cast<CParallelAction*>(data);
    if (std::ranges::all_of(parallel.m_Children, [](const ActionPtr& c) { return c->IsFinished(); }))
        parallel.Finish();
}

void CParallelAction::Cancel()
{
    for (const ActionPtr& child : m_Children)
        child->MarkCancelled();
}

} // namespace qe::actions
