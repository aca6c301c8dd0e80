#pragma once

#include "qe/actions/Action.h"

#include <vector>

namespace qe::actions
{

// Runs actions handed to it until they finish or are cancelled, holding a reference on each while it is
// listed. Actions handed over during an update (by a callback, say) join at the next update.
class CActionList
{
public:
    CActionList() = default;
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;
    ~CActionList();

    // Stores the completion pair in the action and lists it; startNow starts it at its group's total.
    void Run(const ActionPtr& action, CompletionFunction function, void* data, bool startNow);
    // Waiting actions join, then each action in order: a cancelled one is cancelled and dropped, a finished
    // one completes and is dropped, any other one is updated.
    void Update();
    // Cancels and drops every action, running or waiting, without callbacks.
    void CancelAll();

    bool IsEmpty() const { return m_Running.empty() && m_Waiting.empty(); }
    size_t GetCount() const { return m_Running.size() + m_Waiting.size(); }

private:
    std::vector<ActionPtr> m_Running;
    std::vector<ActionPtr> m_Waiting;
    bool m_Updating = false;
};

} // namespace qe::actions
