#pragma once

#include "qe/scripts/RunOnceBlock.h"

namespace qe::scripts
{

// Runs its command when its scene opens (or closes), once its unblock inputs are in.
class CSceneEventBlock final : public CRunOnceBlock
{
public:
    CSceneEventBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void OnInput(const CBlockBase& block) override;
    // Activates the block when the event is its own and it is ready.
    void OnSceneEvent(bool open);
};

} // namespace qe::scripts
