/*
 * Hands the award code two functions, one reading an enemy's type and one the roulette's reels,
 * and withdraws them by setting null.
 */
#include "AwardReaders.h"

#include "Awards/Awards.h"
#include "Game/pets/Enemy.h"
#include "map/Roulette/RouletteWindow.h"

#include <cstddef>

namespace game
{
namespace
{

// The prize records the three reels stopped on, left to right.
std::optional<CAwards::Reels> ReadReels(const CRouletteWindow* window)
{
    // Without a window the caller gets an empty optional instead of reels with default values.
    if (!window)
        return std::nullopt;
    CAwards::Reels reels;
    const RouletteResults& results = window->GetResults();
    for (size_t reel = 0; reel < reels.size(); ++reel)
        reels[reel] = {results[reel].m_Type, results[reel].m_Value};
    return reels;
}

} // namespace

void InstallAwardReaders()
{
    CAwards::SetEnemyTypeReader([](const CEnemy& enemy) { return enemy.m_EnemyType; });
    CAwards::SetReelsReader(&ReadReels);
}

void RemoveAwardReaders()
{
    CAwards::SetEnemyTypeReader(nullptr);
    CAwards::SetReelsReader(nullptr);
}

} // namespace game
