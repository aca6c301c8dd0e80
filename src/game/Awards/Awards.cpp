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

void CAwards::AddProgress(std::string_view awardId, int32_t amount)
{
    auto found = m_Progress.find(awardId);
    if (found == m_Progress.end())
        found = m_Progress.emplace(std::string(awardId), 0).first;
    found->second += amount;
}

int32_t CAwards::GetProgress(std::string_view awardId) const
{
    const auto found = m_Progress.find(awardId);
    return found != m_Progress.end() ? found->second : 0;
}

} // namespace game
