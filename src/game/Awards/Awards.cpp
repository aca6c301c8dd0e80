#include "Awards/Awards.h"

#include "Core/GameEvents.h"

namespace game
{

CAwards::~CAwards()
{
    CGameEvents::Instance().UnsubscribeAll(this);
}

void CAwards::SaveState(gamestate::CSavableContainer<CAchievementItemState>& list) const
{
    list.Clear();
}

void CAwards::LoadState(const gamestate::CSavableContainer<CAchievementItemState>&) {}

void CAwards::Subscribe() {}

} // namespace game
