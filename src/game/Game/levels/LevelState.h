#pragma once

#include "Game/levels/LevelItemState.h"

#include "gamestate/statebase/SavableContainer.h"

#include <cstdint>

namespace game
{

// The number of levels of the game, numbered from 1.
constexpr int LEVELS_COUNT = 90;
// The best time every fresh record starts with; this and above mean that no time is recorded.
constexpr int32_t NoBestTime = 6000;

// One level's progress in a player profile.
class CLevelState
{
public:
    CLevelState() = default;
    // A fresh record of level `number`.
    explicit CLevelState(int32_t number) : m_Number(number) {}

    // Copies complete, best time, prize and tokens from every item whose "progress" is this record's
    // number (the last one wins); none leaves the record as it is.
    void Read(const gamestate::CSavableContainer<CLevelItemState>& items);
    // Appends this record as a new item.
    void Write(gamestate::CSavableContainer<CLevelItemState>& items) const;

    int32_t m_Number = 0;
    bool m_Complete = false;
    // 0 simple prize, 1 silver, 2 gold.
    int32_t m_Prize = 0;
    // Seconds.
    int32_t m_BestTime = NoBestTime;
    // Gold results credited for the level.
    int32_t m_Tokens = 0;
};

} // namespace game
