#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandRecord.h"

#include <cstdint>
#include <memory>

namespace qe::scripts
{

// Runs the container's children one after another; each child is built only when its turn comes, so its
// first effect happens then. A child that can not be built counts as done at once.
class CSequenceCommand final : public CCommandBase
{
public:
    CSequenceCommand(const CCommandRecord& record, CScene& scene);
    void Update() override;

private:
    // Builds children from the next record until one keeps running or none is left.
    void StartNext();
    void FinishChild();

    CCommandRecord m_Next;
    uint32_t m_Remaining;
    std::unique_ptr<CCommandBase> m_Current;
};

} // namespace qe::scripts
