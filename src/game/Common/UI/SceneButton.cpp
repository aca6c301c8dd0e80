/*
 * Makes an image, an optional click image and a text label act as one button in a scene. Init
 * finds the parts and stores the label's place relative to the image's top-left corner. Draw adds
 * the current corner to it, so the label follows when SetPosition moves the image, which also
 * supplies the button's position and size.
 */
#include "Common/UI/SceneButton.h"

#include "qe/objects/AreaObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"

namespace game
{
namespace
{

const vx::IdString s_ImageId("image");
const vx::IdString s_ButtonId("button");
const vx::IdString s_LabelGroup("label");
const vx::IdString s_LabelPosId("label_pos");

// Positions of scene objects are centres.
vx::core::CVector2 TopLeft(const qe::CSceneObject& object)
{
    const vx::core::CVector2 centre = object.GetPosition();
    const vx::core::CVector2 size = object.GetSize();
    return {centre.X - size.X / 2.0f, centre.Y - size.Y / 2.0f};
}

} // namespace

// The part pointers are left null because the other button's would lead to its own children; Init
// has to find them again in the copy.
CSceneButton::CSceneButton(const CSceneButton& other) : qe::CGroupObject(other) {}

std::unique_ptr<qe::CSceneObject> CSceneButton::Clone() const
{
    return std::make_unique<CSceneButton>(*this);
}

void CSceneButton::Init(const vx::core::CSettingsGroup& settings)
{
    m_Image = GetImageObject(s_ImageId);
    VX_ASSERT(m_Image);
    if (m_Image)
        m_Image->m_Stopped = true;
    m_ButtonImage = dynamic_cast<qe::CImageObject*>(FindChild(s_ButtonId));
    if (const vx::core::CSettingsGroup* label = settings.FindChild(s_LabelGroup, false))
        m_Label.Load(*label);
    if (const qe::CAreaObject* area = GetAreaObject(s_LabelPosId); area && m_Image)
    {
        const vx::core::CVector2 size = area->GetSize();
        m_Label.m_Width = size.X;
        m_Label.m_Height = size.Y;
        const vx::core::CVector2 areaCorner = TopLeft(*area);
        const vx::core::CVector2 imageCorner = TopLeft(*m_Image);
        // An area of 60 by 20 centred at (100, 50) has its corner at (70, 40); with the image's
        // corner at (50, 30) the label is placed at (20, 10).
        m_Label.m_X = areaCorner.X - imageCorner.X;
        m_Label.m_Y = areaCorner.Y - imageCorner.Y;
        m_Label.Measure();
    }
    // Comes after Load, so the default colour replaces whatever the label held before.
    m_Label.m_Color = vx::core::CColor();
    m_Disabled = false;
    m_Flags &= static_cast<uint16_t>(~FlagDisabled);
}

vx::core::CVector2 CSceneButton::GetPosition() const
{
    VX_ASSERT(m_Image);
    return m_Image ? m_Image->GetPosition() : vx::core::CVector2();
}

vx::core::CVector2 CSceneButton::GetSize() const
{
    VX_ASSERT(m_Image);
    return m_Image ? m_Image->GetSize() : vx::core::CVector2();
}

void CSceneButton::SetPosition(float x, float y)
{
    // Kept from before the loop, since the image is one of the children and its move changes
    // GetPosition.
    const vx::core::CVector2 from = GetPosition();
    for (const std::unique_ptr<qe::CSceneObject>& child : GetChildren())
    {
        // The label needs no moved area: Init has already turned "label_pos" into an offset from
        // the image.
        if (child->GetType() == qe::ObjectType::Area)
            continue;
        const vx::core::CVector2 at = child->GetPosition();
        child->SetPosition(at.X + x - from.X, at.Y + y - from.Y);
    }
}

bool CSceneButton::OnClick(const vx::core::CVector2& point)
{
    if (m_Disabled)
        return false;
    // Without a click image each point passed in counts as a hit.
    return !m_ButtonImage || m_ButtonImage->HitTest(point);
}

void CSceneButton::Draw(vx::graphics::CRenderer& renderer)
{
    qe::CGroupObject::Draw(renderer);
    if (m_Image)
    {
        const vx::core::CVector2 corner = TopLeft(*m_Image);
        m_Label.Draw(renderer, corner.X, corner.Y);
    }
}

} // namespace game
