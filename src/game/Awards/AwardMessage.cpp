#include "Awards/AwardMessage.h"

#include "Common/UI/Window.h"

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

void CAwardMessage::ShowIn(CWindow& window, CAward* award)
{
    if (window.m_AwardMessage)
        return;
    const vx::misc::CPtr<CAwardMessage> message =
        Create(award, [&window](CAwardMessage& closed) { window.OnAwardMessageClosed(closed); });
    window.ShowAwardMessage(message);
    message->Appear(false);
}

void CAwardMessage::Close()
{
    Hide(true);
    if (const ClosedCallback onClosed = std::move(m_OnClosed))
        onClosed(*this);
}

} // namespace game
