#include "AwardReaders.h"

#include "Awards/Awards.h"
#include "Game/pets/Enemy.h"

namespace game
{

void InstallAwardReaders()
{
    CAwards::SetEnemyTypeReader([](const CEnemy& enemy) { return enemy.m_EnemyType; });
}

void RemoveAwardReaders()
{
    CAwards::SetEnemyTypeReader(nullptr);
    CAwards::SetReelsReader(nullptr);
}

} // namespace game
