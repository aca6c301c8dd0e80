#pragma once

#include "qe/actions/ActionList.h"

#include <cstddef>
#include <vector>

namespace qe::actions
{

// The common part of sequences and parallels: the children, kept in order without null ones, and the runner
// they run in. Timed by the first child's group (the actions group without children); an empty composite
// finishes at its first update.
class CCompositeAction : public CAction
{
public:
    void Update() override;

protected:
    explicit CCompositeAction(std::vector<ActionPtr> children);

    static std::vector<ActionPtr> NonNull(const ActionPtr* actions, size_t count);

    std::vector<ActionPtr> m_Children;
    CActionList m_Runner;
};

} // namespace qe::actions
