/*
 * Holds one unowned, process-wide pointer to the installed player; Install swaps it and
 * CurrentAwards reads the awards through it.
 */
#include "Awards/AwardsPlayer.h"

namespace game
{
namespace
{

IAwardsPlayer* s_Player = nullptr;

} // namespace

IAwardsPlayer* IAwardsPlayer::Current()
{
    return s_Player;
}

IAwardsPlayer* IAwardsPlayer::Install(IAwardsPlayer* player)
{
    IAwardsPlayer* const previous = s_Player;
    s_Player = player;
    return previous;
}

CAwards* CurrentAwards()
{
    return s_Player ? s_Player->GetCurrentAwards() : nullptr;
}

} // namespace game
