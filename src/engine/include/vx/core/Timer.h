#pragma once

#include "vx/core/TimeCounter.h"

namespace vx::core
{

class CTimeGroup;
class CTimeSystem;

// A stopwatch driven by its group: its delta is the group's scaled by its speed. Clients read and set
// the total, the speed and the pause count directly. Owned by its time system (see CTimerHandle).
class CTimer final : public CTimeCounter
{
public:
    CTimer(CTimeSystem& system, CTimeGroup& group) : m_Group(group), m_System(system) {}
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    CTimeGroup& GetGroup() const { return m_Group; }
    CTimeSystem& GetTimeSystem() const { return m_System; }

private:
    friend class CTimeGroup;
    friend class CTimerHandle;

    void Update(int32_t groupDeltaMs) { Advance(groupDeltaMs); }

    CTimeGroup& m_Group;
    CTimeSystem& m_System;
};

} // namespace vx::core
