#pragma once

#include "qe/scripts/RunOnceBlock.h"

namespace qe::scripts
{

// Runs its command as soon as its unblock inputs are in.
class CAutoActionBlock final : public CRunOnceBlock
{
public:
    CAutoActionBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void Start() override;
    void Reset() override;
    void OnInput(const CBlockBase& block) override;
    void Unblock() override;

private:
    // Neither done nor blocked, no command, and the inputs in.
    bool IsReady() const;
};

} // namespace qe::scripts
