#include "qe/actions/DelayAction.h"

namespace qe::actions
{

// Finishes at the first update after its duration has passed; no target is involved.
void CDelayAction::Update()
{
    if (!IsFinished() && static_cast<uint32_t>(Now()) > static_cast<uint32_t>(m_StartTime) + m_Duration)
        Finish();
}

} // namespace qe::actions
