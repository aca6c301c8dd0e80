/*
 * Ties an event target to a scene object or widget through a liveness token, and works out its
 * position only while that token lives.
 */
#include "Core/Events/GameEventTarget.h"

#include "qe/objects/SceneObject.h"
#include "vx/gui/BaseWidget.h"

#include <utility>

namespace game
{

CGameEventTarget::CGameEventTarget(const qe::CSceneObject& object)
    : m_Object(&object), m_Alive(object.GetLivenessToken())
{
}

CGameEventTarget::CGameEventTarget(const vx::gui::CBaseWidget& widget, vx::misc::CLiveness::Token token)
    : m_Widget(&widget), m_Alive(std::move(token))
{
}

vx::core::CVector2 CGameEventTarget::GetPosition() const
{
    // Must come first: neither pointer is owned, so both may dangle once the token has expired.
    if (!IsAlive())
        return {-1.0f, -1.0f};
    if (m_Object)
        return m_Object->GetPosition();
    const vx::core::CVector2& position = m_Widget->GetPosition();
    const vx::core::CVector2& size = m_Widget->GetSize();
    return {position.X + size.X * 0.5f, position.Y + size.Y * 0.5f};
}

} // namespace game
