#pragma once

#include "qe/scripts/BlockBase.h"

namespace qe::scripts
{

// A block for a host's external events. Nothing raises them, so it never completes; its arguments stay in
// its record.
class CExternalEventBlock final : public CBlockBase
{
public:
    CExternalEventBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void Reset() override;
    void OnInput(const CBlockBase& block) override;

private:
    CInputSet m_Unblock;
};

} // namespace qe::scripts
