#include "qe/actions/ActionTarget.h"

#include "qe/actions/Action.h"
#include "qe/objects/SceneObject.h"

namespace qe::actions
{

vx::core::CTimeGroup& CActionTarget::GetGroup() const
{
    if (m_Object && m_Object->GetClock())
        return *m_Object->GetClock();
    return ActionsGroup();
}

void CActionTarget::SetAlpha(float alpha) const
{
    if (m_Object)
    {
        m_Object->m_Alpha = alpha;
        return;
    }
    vx::core::CColor color = m_Widget->m_Color;
    color.a = static_cast<int16_t>(alpha * 255.0f);
    m_Widget->SetColor(color);
}

vx::core::CVector2 CActionTarget::GetPosition() const
{
    return m_Object ? m_Object->GetPosition() : m_Widget->GetPosition();
}

void CActionTarget::SetPosition(const vx::core::CVector2& position) const
{
    if (m_Object)
        m_Object->SetPosition(position.X, position.Y);
    else
        m_Widget->SetPosition(position);
}

} // namespace qe::actions
