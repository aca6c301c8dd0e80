#pragma once

#include "Game/levels/LevelGoal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game
{

// The running level's goals, kept in ascending type order. A goal reached stays met for the rest of the
// level, whatever happens to its value afterwards.
class CLevelGoals
{
public:
    // Inserted at the lower bound of its type: a later goal of an equal type goes before the earlier ones.
    void Add(int32_t type, int32_t target);

    // The first goal of the type, when the level has one: a goal not yet met takes the amount; false when the
    // level has no goal of the type.
    bool AddProgress(int32_t type, int32_t amount);
    // The same, the value set instead of added.
    bool SetValue(int32_t type, int32_t value);
    // A goal not yet met loses one; false when the level has no goal of the type.
    bool Remove(int32_t type);
    // The goal at that position takes the amount as AddProgress does; false outside the goals.
    bool AddAt(size_t index, int32_t amount);

    // Also true without goals.
    bool AllDone() const;
    // The level's first goal is the money goal (0).
    bool FirstIsMoney() const { return !m_Goals.empty() && m_Goals.front().m_Type == 0; }
    const std::vector<CLevelGoal>& Get() const { return m_Goals; }

private:
    CLevelGoal* Find(int32_t type);
    static void Take(CLevelGoal& goal, int32_t value);

    std::vector<CLevelGoal> m_Goals;
};

} // namespace game
