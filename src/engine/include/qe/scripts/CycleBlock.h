#pragma once

#include "qe/scripts/MembersBlock.h"

namespace qe::scripts
{

// Repeats its members: it completes when it starts or is unblocked, and each time its loop inputs have all
// completed it resets its members and completes again. A loop that comes while the cycle is resetting waits
// for the next frame, and a cycle already resetting (through a member) is not reset again.
class CCycleBlock final : public CMembersBlock
{
public:
    CCycleBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void Start() override;
    void Update() override;
    void Reset() override;
    void OnInput(const CBlockBase& block) override;
    void Block() override {}
    void Unblock() override {}

private:
    void Loop();

    CInputSet m_Loop;
    bool m_Resetting = false;
    bool m_LoopPending = false;
};

} // namespace qe::scripts
