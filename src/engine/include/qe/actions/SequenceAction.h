#pragma once

#include "qe/actions/CompositeAction.h"

#include <vector>

namespace qe::actions
{

// Runs its children one after another, each starting exactly where the one before ended however late that
// was noticed; children that lie wholly in the past are only finished.
class CSequenceAction : public CCompositeAction
{
public:
    CSequenceAction(const ActionPtr& first, const ActionPtr& second, const ActionPtr& third = nullptr);
    explicit CSequenceAction(const ActionPtr (&actions)[2]);

    void Start(int32_t time) override;
    // Cancels the running child.
    void Cancel() override;

private:
    explicit CSequenceAction(std::vector<ActionPtr> children);
    void StepChildren();
    static void OnChildDone(void* data, const ActionPtr& child);

    size_t m_Index = 0;
    int32_t m_ChildStart = 0; // where the current child starts
};

} // namespace qe::actions
