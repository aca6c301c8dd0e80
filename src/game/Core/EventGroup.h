#pragma once

#include <vector>

namespace game
{

class CDelegateEventBase;

// Events that a subscriber leaves together. Events join their group as they are built and must not
// outlive it.
class CEventGroup
{
public:
    CEventGroup() = default;
    CEventGroup(const CEventGroup&) = delete;
    CEventGroup& operator=(const CEventGroup&) = delete;

    void Add(CDelegateEventBase& event) { m_Events.push_back(&event); }
    // Removes the key's subscription from every event of the group; a key subscribed nowhere changes
    // nothing.
    void UnsubscribeAll(const void* key) const;

private:
    std::vector<CDelegateEventBase*> m_Events;
};

} // namespace game
