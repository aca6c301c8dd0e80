/*
 * Owns the time groups and timers and turns clock time into game time. Each Advance takes the
 * elapsed time less m_PauseOffset, moves the game clock forward and sends the step through the
 * root group to the rest of the tree.
 */
#include "vx/core/TimeSystem.h"

#include "vx/misc/Log.h"
#include "vx/misc/SystemClock.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vx::core
{

namespace
{

CTimeSystem* s_Replacement = nullptr;

} // namespace

CTimeSystem& CTimeSystem::Instance()
{
    if (s_Replacement)
        return *s_Replacement;
    static CTimeSystem* const s_TimeSystem = new CTimeSystem(misc::CSystemClock::Instance());
    return *s_TimeSystem;
}

CTimeSystem* CTimeSystem::ReplaceInstance(CTimeSystem* timeSystem)
{
    // The caller keeps ownership of both objects; passing null brings the built-in instance back.
    return std::exchange(s_Replacement, timeSystem);
}

// MakeGroup stores the root in m_Groups, so that member must be declared before m_Root.
CTimeSystem::CTimeSystem(const misc::IClock& clock)
    : m_Clock(clock), m_ClockStart(clock.NowMs()), m_Root(&MakeGroup(TimeGroupName(), nullptr))
{
    // The monotonic clock is already in milliseconds; there is nothing to choose or calibrate.
    VX_LOG("core", misc::LogInfo, "Time system choose multimedia timer");
}

CTimeSystem::~CTimeSystem() = default;

CTimeGroup& CTimeSystem::MakeGroup(const TimeGroupName& name, CTimeGroup* parent)
{
    return *m_Groups.emplace_back(std::make_unique<CTimeGroup>(*this, name, parent));
}

CTimeGroup* CTimeSystem::CreateGroup(const TimeGroupName& name)
{
    CTimeGroup& group = MakeGroup(name, m_Root);
    // Reusing a name redirects FindGroup to the new group, while the older one stays in the tree
    // and keeps running.
    if (!name.IsEmpty())
        m_GroupsByName.insert_or_assign(name, &group);
    m_Root->AddChild(group);
    return &group;
}

CTimeGroup* CTimeSystem::FindGroup(const TimeGroupName& name) const
{
    const auto found = m_GroupsByName.find(name);
    return found == m_GroupsByName.end() ? nullptr : found->second;
}

CTimer* CTimeSystem::CreateTimer(CTimeGroup* group)
{
    CTimeGroup& owner = group ? *group : *m_Root;
    auto timer = std::make_unique<CTimer>(*this, owner);
    CTimer* const created = timer.get();
    m_Timers.emplace(created, std::move(timer));
    owner.AddTimer(*created);
    return created;
}

void CTimeSystem::DestroyTimer(CTimer* timer)
{
    // The lookup compares only the pointer value, so a null, unknown or already destroyed timer is
    // ignored without being read.
    const auto found = m_Timers.find(timer);
    if (found == m_Timers.end())
        return;
    // Must come before the erase, which frees the timer.
    timer->GetGroup().RemoveTimer(*timer);
    m_Timers.erase(found);
}

void CTimeSystem::SetPaused(bool pause)
{
    const bool wasPaused = m_Root->IsPaused();
    if (pause)
        m_Root->Pause();
    else
        m_Root->Resume();
    if (wasPaused && !m_Root->IsPaused())
        m_PauseOffset = Elapsed() - GetGameTime();
}

void CTimeSystem::Advance()
{
    // The game clock never goes back: a step that lands before the last one advances nothing.
    const int64_t gameTime = Elapsed() - m_PauseOffset;
    const int64_t delta = std::max<int64_t>(0, gameTime - GetGameTime());
    m_GameTime.store(GetGameTime() + delta, std::memory_order_relaxed);
    m_Root->Update(static_cast<int32_t>(std::min<int64_t>(delta, std::numeric_limits<int32_t>::max())));
    m_LastFrameDelta = m_Root->GetLastDelta();
}

} // namespace vx::core
