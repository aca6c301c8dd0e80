/*
 * Keeps goals sorted by type so that Find can use a binary search. Changes by type go through
 * Find, additions and set values pass through Take, which marks a goal done at its target, and a
 * done goal's value is then left alone.
 */
#include "Game/LevelGoals.h"

#include <algorithm>

namespace game
{
namespace
{

bool TypeBelow(const CLevelGoal& goal, int32_t type)
{
    return goal.m_Type < type;
}

} // namespace

void CLevelGoals::Add(int32_t type, int32_t target)
{
    m_Goals.insert(std::lower_bound(m_Goals.begin(), m_Goals.end(), type, TypeBelow),
                   CLevelGoal(type, target));
}

bool CLevelGoals::AddProgress(int32_t type, int32_t amount)
{
    CLevelGoal* goal = Find(type);
    if (goal && !goal->m_Done)
        Take(*goal, goal->m_Value + amount);
    // True means that the goal exists, not that it changed. With two goals of one type only the
    // first is reached, even when it is already done.
    return goal != nullptr;
}

bool CLevelGoals::SetValue(int32_t type, int32_t value)
{
    CLevelGoal* goal = Find(type);
    if (goal && !goal->m_Done)
        Take(*goal, value);
    return goal != nullptr;
}

bool CLevelGoals::Remove(int32_t type)
{
    CLevelGoal* goal = Find(type);
    // Nothing stops the value at zero, so it can become negative.
    if (goal && !goal->m_Done)
        --goal->m_Value;
    return goal != nullptr;
}

bool CLevelGoals::AddAt(size_t index, int32_t amount)
{
    if (index >= m_Goals.size())
        return false;
    CLevelGoal& goal = m_Goals[index];
    if (!goal.m_Done)
        Take(goal, goal.m_Value + amount);
    return true;
}

bool CLevelGoals::AllDone() const
{
    return std::all_of(m_Goals.begin(), m_Goals.end(), [](const CLevelGoal& goal) { return goal.m_Done; });
}

CLevelGoal* CLevelGoals::Find(int32_t type)
{
    // The pointer returned goes into the vector, so it is good only until the next Add.
    const auto it = std::lower_bound(m_Goals.begin(), m_Goals.end(), type, TypeBelow);
    return it != m_Goals.end() && it->m_Type == type ? &*it : nullptr;
}

void CLevelGoals::Take(CLevelGoal& goal, int32_t value)
{
    // With target 5 and value 4, adding 2 stores 6 without cutting it back to 5, and the goal is
    // done.
    goal.m_Value = value;
    if (goal.m_Value >= goal.m_Target)
        goal.m_Done = true;
}

} // namespace game
