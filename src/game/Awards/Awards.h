#pragma once

#include "profiles/states/AchievementItemState.h"

#include "gamestate/statebase/SavableContainer.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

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

    // The award of the id moves on by the amount. The catalogue is empty yet, so the steps are only
    // recorded (not saved) and no award message waits for them.
    void AddProgress(std::string_view awardId, int32_t amount);
    // The steps recorded for the id; 0 for none.
    int32_t GetProgress(std::string_view awardId) const;

private:
    std::map<std::string, int32_t, std::less<>> m_Progress;
};

} // namespace game
