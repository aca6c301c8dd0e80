/*
 * Gives commands the last frame's time, from the level's clock or, for a scene without a level,
 * from the global time system, and counts waiting times down with it.
 */
#include "qe/scripts/CommandBase.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "vx/core/TimeGroup.h"
#include "vx/core/TimeSystem.h"

#include <algorithm>

namespace qe::scripts
{

int32_t CCommandBase::GetFrameDelta() const
{
    const CLevel* const level = m_Scene.GetLevel();
    const vx::core::CTimeSystem& time =
        level ? level->GetClock().GetTimeSystem() : vx::core::CTimeSystem::Instance();
    // A negative delta counts as 0, so CountDown cannot lengthen a wait.
    return std::max(time.GetLastFrameDelta(), 0);
}

bool CCommandBase::CountDown(int32_t& remainingMs) const
{
    // With 10 ms left, a 16 ms frame takes off just 10, so the count lands on exactly 0, which the
    // test below relies on.
    remainingMs -= std::min(GetFrameDelta(), remainingMs);
    return remainingMs == 0;
}

} // namespace qe::scripts
