#pragma once

#include "qe/scripts/BlockBase.h"

namespace qe::scripts
{

// Completes as soon as any one of its inputs completes.
class COrBlock final : public CBlockBase
{
public:
    static constexpr uint32_t FlagInputArrived = 4;

    COrBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void Start() override;
    void Reset() override;
    void OnInput(const CBlockBase& block) override;
    void Unblock() override;

private:
    void Finish();

    CInputSet m_Inputs;
};

} // namespace qe::scripts
