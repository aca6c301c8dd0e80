#include "qe/actions/ActionList.h"

namespace qe::actions
{

CActionList::~CActionList()
{
    CancelAll();
}

void CActionList::Run(const ActionPtr& action, CompletionFunction function, void* data, bool startNow)
{
    action->SetCompletion(function, data);
    m_Waiting.push_back(action);
    if (startNow)
        action->Start(0);
}

void CActionList::Update()
{
    m_Updating = true;
    for (ActionPtr& action : m_Waiting)
        m_Running.push_back(std::move(action));
    m_Waiting.clear();

    // Compacts in place; callbacks only ever append to the waiting list, so the walk stays valid.
    size_t kept = 0;
    for (size_t i = 0; i < m_Running.size(); ++i)
    {
        const ActionPtr action = m_Running[i];
        if (action->IsCancelled())
            action->Cancel();
        else if (action->IsFinished())
            action->Complete(action);
        else
        {
            action->Update();
            m_Running[kept++] = action;
            continue;
        }
        m_Running[i] = nullptr;
    }
    m_Running.resize(kept);
    m_Updating = false;
}

void CActionList::CancelAll()
{
    for (const ActionPtr& action : m_Waiting)
        action->MarkCancelled();
    for (const ActionPtr& action : m_Running)
        if (action)
            action->MarkCancelled();
    if (m_Updating)
        return; // the walk under way drops what it has not reached; the rest goes at the next update
    std::vector<ActionPtr> dropped;
    dropped.swap(m_Running);
    dropped.insert(dropped.end(), m_Waiting.begin(), m_Waiting.end());
    m_Waiting.clear();
    for (const ActionPtr& action : dropped)
        action->Cancel();
}

} // namespace qe::actions
