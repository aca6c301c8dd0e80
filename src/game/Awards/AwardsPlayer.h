#pragma once

#include <cstdint>

namespace game
{

class CAwards;

// What the awards' widgets and window use of the current player, whose profile lives in a folder above
// them: the profile manager installs itself while it is the game's manager.
class IAwardsPlayer
{
public:
    // Null while no manager is installed.
    static IAwardsPlayer* Current();
    // Makes the player current and answers the one it replaced, which its owner puts back when it goes.
    static IAwardsPlayer* Install(IAwardsPlayer* player);

    // The current profile's awards; null without a current profile.
    virtual CAwards* GetCurrentAwards() = 0;
    virtual int32_t GetTokens() const = 0;
    // To the current profile's purse.
    virtual void AddTokens(int32_t tokens) = 0;
    // Every profile and the game settings.
    virtual void SaveAll() = 0;

protected:
    IAwardsPlayer() = default;
    ~IAwardsPlayer() = default;
};

// The current player's awards; null without a player or a current profile.
CAwards* CurrentAwards();

} // namespace game
