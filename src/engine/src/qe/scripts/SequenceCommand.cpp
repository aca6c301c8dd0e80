/*
 * Runs child commands one after another. StartNext creates children until one needs time, and
 * Update advances that one and moves on when it is done. Unless m_Done is set, m_Current holds an
 * unfinished command between calls.
 */
#include "qe/scripts/SequenceCommand.h"

#include "qe/scripts/CommandRegistry.h"

namespace qe::scripts
{

CSequenceCommand::CSequenceCommand(const CCommandRecord& record, CScene& scene)
    : CCommandBase(scene), m_Next(record.GetFirstChild()), m_Remaining(record.GetChildCount())
{
    if (m_Remaining == 0)
        m_Done = true;
    else
        StartNext();
}

void CSequenceCommand::StartNext()
{
    // Children that give no command or are done at creation are passed over in the same call. With
    // three children of which two end at once, m_Remaining goes from 3 to 1 and the third becomes
    // current.
    while (!m_Done)
    {
        m_Current = CreateCommand(m_Next, GetScene());
        m_Next = m_Next.Next();
        if (m_Current && !m_Current->IsDone())
            return;
        FinishChild();
    }
}

void CSequenceCommand::FinishChild()
{
    m_Current.reset();
    m_Done = --m_Remaining == 0;
}

void CSequenceCommand::Update()
{
    if (m_Done)
        return;
    m_Current->Update();
    if (!m_Current->IsDone())
        return;
    FinishChild();
    // The next child is created in this frame, but its first Update comes with the next call.
    StartNext();
}

} // namespace qe::scripts
