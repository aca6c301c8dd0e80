/*
 * Waits for a given time. A wrong parameter count or a time below 0.1 ms makes the command done at
 * once.
 */
#include "qe/scripts/SleepCommand.h"

#include "qe/scripts/CommandNumbers.h"

namespace qe::scripts
{

namespace
{
constexpr double ShortestSleepMs = 0.1;
}

CSleepCommand::CSleepCommand(const CCommandRecord& record, CScene& scene) : CCommandBase(scene)
{
    // The count is checked first, so the parameter is read only when it exists.
    const bool valid = Parameters.Reads(record.GetParameterCount()) &&
                       ReadNumber(record.GetParameterValue(0)) >= ShortestSleepMs;
    if (valid)
        m_Remaining = ReadTimeMs(record.GetParameterValue(0));
    m_Done = !valid;
}

void CSleepCommand::Update()
{
    if (!m_Done)
        m_Done = CountDown(m_Remaining);
}

} // namespace qe::scripts
