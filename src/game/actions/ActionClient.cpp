/*
 * Keeps a map from each running action to its reference and callback, between a game object and
 * the running level view. RunAction enters the action and then starts it on the view; the view
 * reports the end to OnActionFinished, which removes the entry and tells the callback. Cancelling
 * marks the action and removes the entry without a callback.
 */
#include "actions/ActionClient.h"

#include "Core/RunningLevel.h"

#include "qe/actions/DelayAction.h"
#include "qe/actions/SequenceAction.h"
#include "vx/misc/Assert.h"

namespace game
{

CActionClient::~CActionClient()
{
    CancelActions();
}

void CActionClient::CancelActions()
{
    for (auto& [key, running] : m_Actions)
        running.m_Action->MarkCancelled();
    m_Actions.clear();
}

void CActionClient::CancelAction(const qe::actions::ActionPtr& action)
{
    const auto it = m_Actions.find(action.Get());
    if (it == m_Actions.end())
        return;
    it->second.m_Action->MarkCancelled();
    m_Actions.erase(it);
}

qe::actions::ActionPtr CActionClient::RunAction(const qe::actions::ActionPtr& action, Callback callback)
{
    IRunningLevel* view = IRunningLevel::Instance();
    VX_ASSERT_MSG(view, u"level view");
    const bool known = m_Actions.contains(action.Get());
    VX_ASSERT_MSG(!known, u"m_Actions.find(_action) == m_Actions.end()");
    if (!view || known)
        return action;
    // Entered before the start, so that OnActionFinished finds the entry however soon the view
    // reports.
    m_Actions[action.Get()] = {action, callback};
    view->StartAction(action, &CActionClient::OnActionFinished, this);
    return action;
}

qe::actions::ActionPtr CActionClient::RunActionAfter(const qe::actions::ActionPtr& action, uint32_t delay,
                                                     Callback callback)
{
    const qe::actions::ActionPtr wait =
        new qe::actions::CDelayAction(delay, IRunningLevel::RunningLevelClock());
    // The sequence becomes the map's key, so CancelAction needs the returned sequence; the action
    // passed in is not found.
    return RunAction(new qe::actions::CSequenceAction(wait, action), callback);
}

void CActionClient::OnActionFinished(void* data, const qe::actions::ActionPtr& action)
{
    CActionClient* client = static_cast<CActionClient*>(data);
    const auto it = client->m_Actions.find(action.Get());
    VX_ASSERT_MSG(it != client->m_Actions.end(), u"it != m_Actions.end()");
    if (it == client->m_Actions.end())
        return;
    // The callback is copied and the entry erased before the call, so the callback may run the
    // same action again or cancel the others.
    const Callback callback = it->second.m_Callback;
    client->m_Actions.erase(it);
    if (callback)
        callback(client);
}

} // namespace game
