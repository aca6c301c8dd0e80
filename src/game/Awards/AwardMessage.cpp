#include "Awards/AwardMessage.h"

#include <utility>

namespace game
{

vx::misc::CPtr<CAwardMessage> CAwardMessage::Create(CAward* award, ClosedCallback onClosed)
{
    vx::misc::CPtr<CAwardMessage> message = new CAwardMessage();
    message->m_Award = award;
    message->m_OnClosed = std::move(onClosed);
    return message;
}

void CAwardMessage::Close()
{
    Hide(true);
    if (const ClosedCallback onClosed = std::move(m_OnClosed))
        onClosed(*this);
}

} // namespace game
