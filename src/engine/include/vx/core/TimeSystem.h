#pragma once

#include "vx/core/TimeGroup.h"
#include "vx/core/Timer.h"
#include "vx/core/TimerHandle.h"
#include "vx/misc/Clock.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vx::core
{

// All game time, in whole milliseconds. Once per update step Advance reads the clock and passes the
// game clock's progress down from the root group to every named group and timer. Pausing the root
// freezes all game time; the time spent paused never reaches the groups. Main thread only.
class CTimeSystem
{
public:
    // The process-wide time system on the monotonic system clock, created on first use and never destroyed;
    // or the one a test put in its place.
    static CTimeSystem& Instance();
    // Puts a time system in the place of the process's one (null gives it back); answers the one it replaced.
    static CTimeSystem* ReplaceInstance(CTimeSystem* timeSystem);

    explicit CTimeSystem(const misc::IClock& clock);
    ~CTimeSystem();
    CTimeSystem(const CTimeSystem&) = delete;
    CTimeSystem& operator=(const CTimeSystem&) = delete;

    // A new running group below the root. A non-empty name is registered; a later group of the same
    // name takes the name over.
    CTimeGroup* CreateGroup(const TimeGroupName& name);
    // The group registered under the name; null for an empty or unknown name.
    CTimeGroup* FindGroup(const TimeGroupName& name) const;

    // A new timer in the group, or in the root group for null.
    CTimer* CreateTimer(CTimeGroup* group);
    // Ignores a timer this system does not hold (already destroyed, or null).
    void DestroyTimer(CTimer* timer);

    // Nested pause of the root group. The last resume absorbs the time spent paused, so the game clock
    // goes on from where it stood.
    void SetPaused(bool pause);

    // The frame step.
    void Advance();

    CTimeGroup& GetRootGroup() const { return *m_Root; }
    // The root group's total as a tick source: it stands still while the root is paused and no named
    // group's pause or speed touches it.
    const misc::IClock& GetGameClock() const { return m_GameClock; }
    // The game clock as of the last frame step (low 32 bits), ms.
    int32_t GetCurrentTime() const { return static_cast<int32_t>(GetGameTime()); }
    // The game clock as of the last frame step, ms; may be read on any thread.
    int64_t GetGameTime() const { return m_GameTime.load(std::memory_order_relaxed); }
    // The root group's delta of the last frame step, ms.
    int32_t GetLastFrameDelta() const { return m_LastFrameDelta; }
    // The game clock as of the last frame step, as an unsigned 32-bit ms stamp.
    uint32_t GetFrameTimeStamp() const { return static_cast<uint32_t>(GetGameTime()); }

private:
    class CGameClock final : public misc::IClock
    {
    public:
        explicit CGameClock(const CTimeSystem& system) : m_System(system) {}
        int64_t NowMs() const override { return m_System.m_Root->GetTotal(); }

    private:
        const CTimeSystem& m_System;
    };

    // Milliseconds since construction.
    int64_t Elapsed() const { return m_Clock.NowMs() - m_ClockStart; }
    CTimeGroup& MakeGroup(const TimeGroupName& name, CTimeGroup* parent);

    const misc::IClock& m_Clock;
    const int64_t m_ClockStart;
    std::map<const CTimer*, std::unique_ptr<CTimer>> m_Timers;
    std::vector<std::unique_ptr<CTimeGroup>> m_Groups;
    std::map<TimeGroupName, CTimeGroup*, StringLess> m_GroupsByName;
    CTimeGroup* m_Root;
    // Elapsed minus the pause offset, as of the last frame step; never goes back. Written by the main
    // thread only; the sound's device thread reads it.
    std::atomic<int64_t> m_GameTime = 0;
    int64_t m_PauseOffset = 20; // grows by the time spent paused
    int32_t m_LastFrameDelta = 0;
    const CGameClock m_GameClock{*this};
};

} // namespace vx::core
