#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandRecord.h"

#include <memory>
#include <vector>

namespace qe::scripts
{

// Runs the container's children together and is done when the last of them is. Children that can not be
// built are skipped, children done at once are dropped at once.
class CParallelCommand final : public CCommandBase
{
public:
    CParallelCommand(const CCommandRecord& record, CScene& scene);
    void Update() override;

private:
    std::vector<std::unique_ptr<CCommandBase>> m_Running;
};

} // namespace qe::scripts
