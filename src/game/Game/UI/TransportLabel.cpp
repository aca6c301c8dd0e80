/*
 * Draws a picture and then a number over it. The label's place is worked out from the picture's
 * position and size at each draw, so moving the picture needs no further call.
 */
#include "Game/UI/TransportLabel.h"

#include "Misc/GameConstants.h"

namespace game
{

CTransportLabel::CTransportLabel(qe::CScene& scene) : CImageObject(scene)
{
    m_Label.m_Color = vx::core::CColor(255, 255, 255, 255);
    m_Label.LoadNumberFont();
    m_Label.m_Justification = CTextLabel::JustifyCenterX | CTextLabel::JustifyCenterY;
    m_Label.Measure();
    m_Label.m_Scale = CGameConstants::Instance().m_TransportLabel.m_Scale;
    m_Label.Measure();
    m_Label.m_Color = vx::core::CColor(0, 0, 0, 255);
}

std::unique_ptr<qe::CSceneObject> CTransportLabel::Clone() const
{
    return std::make_unique<CTransportLabel>(*this);
}

void CTransportLabel::SetText(const std::u16string& text)
{
    m_Label.m_Text = text;
    m_Label.Measure();
}

vx::core::CVector2 CTransportLabel::GetTextCentre() const
{
    const CGameConstants::STransportLabel& constants = CGameConstants::Instance().m_TransportLabel;
    const vx::core::CVector2 position = GetPosition();
    const vx::core::CVector2 size = GetSize();
    // The position is the picture's centre, so half the size leads to its top-left corner: at X
    // 200 with width 60 and offset 12 the text is centred on 182.
    return {position.X - size.X / 2.0f + constants.m_OffsetX, position.Y - size.Y / 2.0f + constants.m_OffsetY};
}

void CTransportLabel::Draw(vx::graphics::CRenderer& renderer)
{
    CImageObject::Draw(renderer);
    const vx::core::CVector2 centre = GetTextCentre();
    m_Label.Draw(renderer, centre.X, centre.Y);
}

} // namespace game
