/*
 * Asks each event in joining order to drop one key's subscription.
 */
#include "Core/EventGroup.h"

#include "Core/DelegateEventBase.h"

namespace game
{

void CEventGroup::UnsubscribeAll(const void* key) const
{
    for (CDelegateEventBase* event : m_Events)
        event->Unsubscribe(key);
}

} // namespace game
