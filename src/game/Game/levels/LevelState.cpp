/*
 * Moves one level's progress between the record in memory and its saved item, with the level
 * number as the key that Read matches on.
 */
#include "Game/levels/LevelState.h"

namespace game
{

void CLevelState::Read(const gamestate::CSavableContainer<CLevelItemState>& items)
{
    for (const auto& item : items.GetElements())
    {
        if (item->m_Progress.Get() != m_Number)
            continue;
        m_Complete = item->m_Complete.Get();
        m_BestTime = item->m_BestTime.Get();
        m_Prize = item->m_Prize.Get();
        m_Tokens = item->m_Tokens.Get();
    }
}

void CLevelState::Write(gamestate::CSavableContainer<CLevelItemState>& items) const
{
    // Add appends without looking for an older item of this level; with two in the container, Read
    // ends up with the later one.
    CLevelItemState& item = items.Add();
    item.m_Progress = m_Number;
    item.m_Complete = m_Complete;
    item.m_BestTime = m_BestTime;
    item.m_Prize = m_Prize;
    item.m_Tokens = m_Tokens;
}

} // namespace game
