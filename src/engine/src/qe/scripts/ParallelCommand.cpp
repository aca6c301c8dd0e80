/*
 * Runs its child commands side by side and is done when the last of them is. The constructor
 * creates them all, and each Update advances those still running.
 */
#include "qe/scripts/ParallelCommand.h"

#include "qe/scripts/CommandRegistry.h"

#include <algorithm>

namespace qe::scripts
{

CParallelCommand::CParallelCommand(const CCommandRecord& record, CScene& scene) : CCommandBase(scene)
{
    const uint32_t count = record.GetChildCount();
    m_Running.reserve(count);
    CCommandRecord child = record.GetFirstChild();
    // The step to the next record is in the loop header, so it also happens for a child that gave
    // no command or was done at creation.
    for (uint32_t i = 0; i < count; ++i, child = child.Next())
        if (std::unique_ptr<CCommandBase> command = CreateCommand(child, scene);
            command && !command->IsDone())
            m_Running.push_back(std::move(command));
    m_Done = m_Running.empty();
}

void CParallelCommand::Update()
{
    if (m_Done)
        return;
    for (const std::unique_ptr<CCommandBase>& command : m_Running)
        command->Update();
    // Finished children are removed only after the loop, since erasing inside it would invalidate
    // its iterators.
    std::erase_if(m_Running, [](const std::unique_ptr<CCommandBase>& command) { return command->IsDone(); });
    m_Done = m_Running.empty();
}

} // namespace qe::scripts
