#pragma once

#include "qe/scripts/MembersBlock.h"

namespace qe::scripts
{

// Blocks and unblocks the blocks laid out in its columns.
class CGroupBlock final : public CMembersBlock
{
public:
    CGroupBlock(CSceneScript& script, const vx::misc::CByteView& record);

    void OnInput(const CBlockBase& block) override;
    // A group is neither blocked nor reset itself: its state is its inputs'.
    void Block() override {}
    void Unblock() override {}
};

} // namespace qe::scripts
