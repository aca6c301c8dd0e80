/*
 * Gives the group the event's address while its derived part is still unbuilt.
 */
#include "Core/DelegateEventBase.h"

#include "Core/EventGroup.h"

namespace game
{

CDelegateEventBase::CDelegateEventBase(CEventGroup& group)
{
    group.Add(*this);
}

} // namespace game
