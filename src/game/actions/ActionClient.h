#pragma once

#include "qe/actions/Action.h"

#include <cstdint>
#include <map>

namespace game
{

// The part of a game object that runs timed actions on the running level view and learns when each one
// ends. The client holds a reference on every action it runs until that action has ended; the actions still
// running when the client goes are cancelled, so none of them reports to it afterwards.
class CActionClient
{
public:
    // Told with the client when one of its actions has finished.
    using Callback = void (*)(CActionClient* client);

    CActionClient() = default;
    CActionClient(const CActionClient&) = delete;
    CActionClient& operator=(const CActionClient&) = delete;
    virtual ~CActionClient();

    // Hands the action to the running level view; outside a level (after the assertion) nothing runs and no
    // callback is ever called. An action already running for this client is not run twice. The action is
    // returned either way.
    qe::actions::ActionPtr RunAction(const qe::actions::ActionPtr& action, Callback callback = nullptr);
    // The action after a wait of delay ms on the level clock, as one sequence; the sequence is returned.
    qe::actions::ActionPtr RunActionAfter(const qe::actions::ActionPtr& action, uint32_t delay,
                                          Callback callback = nullptr);

    size_t GetRunningCount() const { return m_Actions.size(); }
    // Cancels the one action when it runs for this client and lets go of it; it never reports back.
    void CancelAction(const qe::actions::ActionPtr& action);
    // Cancels every action still running for this client and lets go of it; none of them reports back.
    void CancelActions();

private:
    struct SRunning
    {
        qe::actions::ActionPtr m_Action;
        Callback m_Callback = nullptr;
    };

    static void OnActionFinished(void* client, const qe::actions::ActionPtr& action);

    std::map<const qe::actions::CAction*, SRunning> m_Actions;
};

} // namespace game
