#pragma once

#include <cstddef>

namespace game
{

class CEventGroup;

// What a group knows of its events, whatever their arguments.
class CDelegateEventBase
{
public:
    CDelegateEventBase() = default;
    // Joins the group, which removes a key from all of its events at once.
    explicit CDelegateEventBase(CEventGroup& group);
    virtual ~CDelegateEventBase() = default;
    CDelegateEventBase(const CDelegateEventBase&) = delete;
    CDelegateEventBase& operator=(const CDelegateEventBase&) = delete;

    // Removes the key's subscription; a key without one changes nothing.
    virtual void Unsubscribe(const void* key) = 0;
    virtual bool IsSubscribed(const void* key) const = 0;
    virtual size_t GetCount() const = 0;
};

} // namespace game
