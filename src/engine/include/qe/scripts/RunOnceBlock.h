#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/CommandRecord.h"

#include <optional>

namespace qe::scripts
{

// The common part of auto action and scene event blocks: Activate runs the record's command, and the block
// is done, and completes, when it ends (at once without a command). A command that can not be built leaves
// the block as it was, for the next trigger to try again.
class CRunOnceBlock : public CBlockBase
{
public:
    void Activate() override;
    // Forgets the inputs and the done state.
    void Reset() override;

protected:
    CRunOnceBlock(CSceneScript& script, const vx::misc::CByteView& record,
                  std::optional<CCommandRecord> command, CInputSet unblock);
    // The command record at offset when the record has one.
    static std::optional<CCommandRecord> CommandIf(const vx::misc::CByteView& record, bool present,
                                                   uint64_t offset);

    CInputSet m_Unblock;

private:
    void CheckCommand() override;
    void Finish();

    std::optional<CCommandRecord> m_CommandRecord;
};

} // namespace qe::scripts
