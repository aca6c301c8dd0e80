#pragma once

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandParameters.h"
#include "qe/scripts/CommandRecord.h"

#include <cstdint>

namespace qe::scripts
{

// "sleep" (time in ms): waits the time; below 0.1 ms, or with a wrong parameter count, it is done at once.
class CSleepCommand final : public CCommandBase
{
public:
    static constexpr CCommandParameters Parameters{{ParameterKind::Number}};

    CSleepCommand(const CCommandRecord& record, CScene& scene);
    void Update() override;

private:
    int32_t m_Remaining = 0;
};

} // namespace qe::scripts
