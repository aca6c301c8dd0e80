#pragma once

#include "vx/core/TimeCounter.h"
#include "vx/misc/String.h"

#include <set>
#include <vector>

namespace vx::core
{

class CTimeSystem;
class CTimer;

using TimeGroupName = String<char, 24>;

// A node of the time tree: its delta is its parent's scaled by its speed, and it drives its timers and
// child groups with that delta. Owned by its time system; groups are never destroyed.
class CTimeGroup final : public CTimeCounter
{
public:
    CTimeGroup(CTimeSystem& system, const TimeGroupName& name, CTimeGroup* parent);
    CTimeGroup(const CTimeGroup&) = delete;
    CTimeGroup& operator=(const CTimeGroup&) = delete;

    // Empty for the root.
    const TimeGroupName& GetName() const { return m_Name; }
    // Null for the root.
    CTimeGroup* GetParent() const { return m_Parent; }
    CTimeSystem& GetTimeSystem() const { return m_System; }
    const std::set<CTimer*>& GetTimers() const { return m_Timers; }

    // The group's frame step, then its timers' and its children's.
    void Update(int32_t parentDeltaMs);

private:
    friend class CTimeSystem;

    void AddChild(CTimeGroup& child) { m_Children.push_back(&child); }
    void AddTimer(CTimer& timer) { m_Timers.insert(&timer); }
    void RemoveTimer(CTimer& timer) { m_Timers.erase(&timer); }

    const TimeGroupName m_Name;
    std::vector<CTimeGroup*> m_Children;
    std::set<CTimer*> m_Timers;
    CTimeGroup* const m_Parent;
    CTimeSystem& m_System;
};

} // namespace vx::core
