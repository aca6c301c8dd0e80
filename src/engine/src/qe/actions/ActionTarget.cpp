/*
 * Lets an action drive a widget or a scene object through the same calls; the widget wins if set,
 * and an object that no longer exists is skipped.
 */
#include "qe/actions/ActionTarget.h"

#include "qe/actions/Action.h"
#include "qe/objects/SceneObject.h"

namespace qe::actions
{

CActionTarget::CActionTarget(CSceneObject& object) : m_Object(object) {}

vx::core::CTimeGroup& CActionTarget::GetGroup() const
{
    const CSceneObject* const object = m_Object.Get();
    if (object && object->GetClock())
        return *object->GetClock();
    return ActionsGroup();
}

void CActionTarget::SetAlpha(float alpha) const
{
    if (m_Widget)
    {
        vx::core::CColor color = m_Widget->m_Color;
        // Widgets take alpha as an integer, cut off rather than rounded: 0.5 becomes 127. Objects
        // take the float as it is.
        color.a = static_cast<int16_t>(alpha * 255.0f);
        m_Widget->SetColor(color);
    }
    else if (CSceneObject* const object = m_Object.Get())
        object->m_Alpha = alpha;
}

void CActionTarget::SetPosition(const vx::core::CVector2& position) const
{
    if (m_Widget)
        m_Widget->SetPosition(position);
    else if (CSceneObject* const object = m_Object.Get())
        object->SetPosition(position.X, position.Y);
}

} // namespace qe::actions
