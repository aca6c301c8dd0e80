#pragma once

#include "qe/actions/CompositeAction.h"

#include <cstddef>
#include <vector>

namespace qe::actions
{

// Runs its children side by side and finishes when all have.
class CParallelAction : public CCompositeAction
{
public:
    CParallelAction(const ActionPtr& first, const ActionPtr& second, const ActionPtr& third = nullptr);
    CParallelAction(const ActionPtr* actions, size_t count);

    void Start(int32_t time) override;
    // Cancels every child.
    void Cancel() override;

private:
    explicit CParallelAction(std::vector<ActionPtr> children);
    static void OnChildDone(void* data, const ActionPtr& child);
};

} // namespace qe::actions
