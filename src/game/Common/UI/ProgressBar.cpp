/*
 * Draws a scene group of two parts whose bar is cut off by a clip rectangle according to value
 * over maximum. The copy constructor finds both parts among the copied children, so Clone yields a
 * bar ready to draw, and AddProgressBar passes such a clone to the scene. The background's
 * position stands for that of the group.
 */
#include "Common/UI/ProgressBar.h"

#include "Common/UI/Rotation.h"
#include "Misc/SceneObjectCreator.h"

#include "qe/ObjectRegistry.h"
#include "qe/Scene.h"
#include "vx/graphics/ClipPolygon.h"
#include "vx/graphics/Renderer.h"

#include <cmath>

namespace game
{
namespace
{

const vx::IdString s_BackgroundId("background");
const vx::IdString s_BarId("bar");

} // namespace

// The parts are looked up anew, because copied pointers would lead to the other group's children.
CProgressBar::CProgressBar(const CProgressBar& other)
    : qe::CGroupObject(other), m_Background(FindChild(s_BackgroundId)), m_Bar(FindChild(s_BarId))
{
}

std::unique_ptr<qe::CSceneObject> CProgressBar::Clone() const
{
    return std::make_unique<CProgressBar>(*this);
}

vx::core::CVector2 CProgressBar::GetPosition() const
{
    return m_Background ? m_Background->GetPosition() : qe::CGroupObject::GetPosition();
}

void CProgressBar::SetPosition(float x, float y)
{
    // Read once before the loop: the background is a child too, and after its own move the offset
    // for the remaining children would be zero.
    const vx::core::CVector2 from = GetPosition();
    for (const std::unique_ptr<qe::CSceneObject>& child : GetChildren())
    {
        const vx::core::CVector2 at = child->GetPosition();
        child->SetPosition(at.X + x - from.X, at.Y + y - from.Y);
    }
}

void CProgressBar::Draw(vx::graphics::CRenderer& renderer)
{
    vx::graphics::CRenderContext& context = renderer.GetContext();
    context.PushTransform();
    if (m_Background)
        m_Background->Render(renderer);
    if (m_Bar)
    {
        const vx::core::CVector2 c = m_Bar->GetPosition();
        const vx::core::CVector2 size = m_Bar->GetSize();
        const float angle = m_Bar->GetAngle();
        // Without a maximum nothing is revealed.
        const float share = m_MaxValue ? static_cast<float>(static_cast<double>(m_Value) / m_MaxValue) : 0.0f;
        const float left = c.X - size.X / 2.0f;
        const float top = c.Y - size.Y / 2.0f;
        // A value of 30 out of 120 gives the share 0.25, so a bar 200 wide centred at x = 300
        // shows from 200 to 250.
        const float right = left + size.X * share;
        const float bottom = top + size.Y;
        context.PushState();
        // The corners are those of the unturned bar. This turn tilts the clip with the bar, and
        // the opposite turn after the clip cancels it again, so that the bar itself is not turned
        // twice.
        context.MultiplyTransform(RotationAbout(angle, c.X, c.Y));
        context.IntersectClip({left, top}, {right, top}, {right, bottom}, {left, bottom});
        context.MultiplyTransform(RotationAbout(-angle, c.X, c.Y));
        m_Bar->Render(renderer);
        context.PopState();
    }
    context.PopTransform();
}

CProgressBar* AddProgressBar(qe::CScene& scene, const vx::IdString& name)
{
    std::unique_ptr<CProgressBar> bar = scene.CloneObject<CProgressBar>(name);
    // Taken before the move, which leaves the unique_ptr empty.
    CProgressBar* const added = bar.get();
    if (bar)
        scene.AddObject(std::move(bar));
    return added;
}

void RegisterProgressBarObject()
{
    qe::CObjectRegistry::Instance()["progress_bar"] = &CreateSceneObject<CProgressBar>;
}

} // namespace game
