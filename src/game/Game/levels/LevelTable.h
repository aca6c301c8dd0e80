#pragma once

#include "Game/levels/LevelInfo.h"

#include <array>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// The definitions of the game's levels 1 to Count, read once at start-up.
class CLevelTable
{
public:
    static constexpr int Count = 90;

    // The children of "Levels"/"Levels" of the tree in document order, whatever their names, are levels 1,
    // 2, ...; more than Count are left out (logged), a missing group loads none (after the assertion).
    void Load(const vx::core::CSettingsGroup& tree);

    // Level n, 1 to Count; outside that (after the assertion) a record of its own at its defaults.
    CLevelInfo& Get(int n);
    // How many levels the last Load read.
    int GetLoadedCount() const { return m_Loaded; }

private:
    std::array<CLevelInfo, Count> m_Levels;
    CLevelInfo m_OutOfRange;
    int m_Loaded = 0;
};

} // namespace game
