#pragma once

#include "qe/actions/Action.h"

namespace qe::actions
{

// Waits its duration.
class CDelayAction : public CAction
{
public:
    // A null group means the actions group.
    explicit CDelayAction(uint32_t duration, vx::core::CTimeGroup* group = nullptr) : CAction(duration, group)
    {
    }

    void Update() override;
};

} // namespace qe::actions
