/*
 * Shared base of actions made of other actions: it drops null children, takes its time group from
 * the first one and drives the started ones through its own runner.
 */
#include "qe/actions/CompositeAction.h"

namespace qe::actions
{

namespace
{

vx::core::CTimeGroup* FirstChildGroup(const std::vector<ActionPtr>& children)
{
    return children.empty() ? nullptr : &children.front()->GetGroup();
}

} // namespace

// The base is initialised first, so the group is read before the children are moved away.
CCompositeAction::CCompositeAction(std::vector<ActionPtr> children)
    : CAction(0, FirstChildGroup(children)), m_Children(std::move(children))
{
}

std::vector<ActionPtr> CCompositeAction::NonNull(const ActionPtr* actions, size_t count)
{
    std::vector<ActionPtr> children;
    children.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (actions[i])
            children.push_back(actions[i]);
    return children;
}

void CCompositeAction::Update()
{
    TrackDelta();
    // Without children no completion callback could ever end the action.
    if (m_Children.empty() && !IsFinished())
        Finish();
    m_Runner.Update();
}

} // namespace qe::actions
