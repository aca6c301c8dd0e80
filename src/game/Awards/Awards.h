#pragma once

#include "profiles/states/AchievementItemState.h"

#include "gamestate/statebase/SavableContainer.h"

namespace game
{

// The profile's awards. The award catalogue is empty yet: nothing is saved, restored or watched.
class CAwards
{
public:
    CAwards() = default;
    // Leaves every event of the hub.
    ~CAwards();
    CAwards(const CAwards&) = delete;
    CAwards& operator=(const CAwards&) = delete;

    // The list refilled with one element per award.
    void SaveState(gamestate::CSavableContainer<CAchievementItemState>& list) const;
    // Each award named by an element takes its progress and flags.
    void LoadState(const gamestate::CSavableContainer<CAchievementItemState>& list);
    // The award triggers to the hub events they watch, with this object as the key.
    void Subscribe();
};

} // namespace game
