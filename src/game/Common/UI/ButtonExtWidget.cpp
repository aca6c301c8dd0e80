/*
 * Wraps the engine button's drawing in a transform chosen from its state, its settings and the
 * running tweens. OnUpdate steps the tweens by the game clock, and Render only reads their values
 * through GetDrawTransform. The idle tween starts again whenever it finishes. A mouse down drops
 * it, and after that the updates of the press and release effects are what bring it back.
 */
#include "Common/UI/ButtonExtWidget.h"

#include "Common/UI/TweenEffects.h"
#include "Misc/GameTimeGroup.h"

#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeGroup.h"
#include "vx/graphics/Renderer.h"

namespace game
{
namespace
{

using vx::core::CMatrix3;

const vx::IdString s_PressScaleKey("press_scale");
const vx::IdString s_ScaleKey("scale");
const vx::IdString s_FlipKey("flip");
const vx::IdString s_NormalEffectKey("normal_effect");
const vx::IdString s_MouseDownEffectKey("mouse_down_effect");
const vx::IdString s_MouseUpEffectKey("mouse_up_effect");

// The game clock's last frame in seconds; nothing moves without the clock.
float FrameSeconds()
{
    // The group counts in milliseconds and the tweens in seconds: a frame of 16 gives 0.016.
    return g_GameTimeGroup ? static_cast<float>(g_GameTimeGroup->GetLastDelta()) * 0.001f : 0.0f;
}

// x' = width - x.
CMatrix3 Mirror(float width)
{
    // At width 100 a point at x = 30 goes to 70, and the edges 0 and 100 change places.
    return {-1, 0, 0, 0, 1, 0, width, 0, 1};
}

} // namespace

void CButtonExtWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CButtonWidget::LoadFromXml(group, templates);
    group.ReadFloat(s_PressScaleKey, m_PressScale);
    group.ReadFloat(s_ScaleKey, m_Scale);
    group.ReadBool(s_FlipKey, m_Flip);
    // Comes after the engine button's attributes because StartNormalEffect passes the widget's
    // size on. This first breath is the only one started with the delay.
    if (const std::string& name = group.GetString(s_NormalEffectKey); !name.empty())
    {
        m_NormalEffect = LoadNormalEffectConfig(name);
        StartNormalEffect(true);
    }
    if (const std::string& name = group.GetString(s_MouseDownEffectKey); !name.empty())
        m_MouseDownEffect = LoadScaleEffectConfig(name);
    if (const std::string& name = group.GetString(s_MouseUpEffectKey); !name.empty())
        m_MouseUpEffect = LoadScaleEffectConfig(name);
}

bool CButtonExtWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    const bool taken = vx::gui::CButtonWidget::OnMouseDown(point, button, modifiers, listener);
    // The breath ends whatever the engine button answered, so also for a press it did not take.
    m_NormalTween.reset();
    return taken;
}

bool CButtonExtWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // Read before the engine handles the release, since that call may change the state; the bounce
    // needs both the old and the new one.
    const bool wasPressed = GetState() == StatePressed;
    const bool taken = vx::gui::CButtonWidget::OnMouseUp(point, button, modifiers, listener);
    if (wasPressed && GetState() != StatePressed && m_MouseUpEffect)
        m_MouseUpTween.emplace(*m_MouseUpEffect);
    return taken;
}

void CButtonExtWidget::Render(vx::graphics::CRenderer& renderer)
{
    vx::graphics::CRenderContext& context = renderer.GetContext();
    context.PushTransform();
    context.MultiplyTransform(GetDrawTransform());
    vx::gui::CButtonWidget::Render(renderer);
    context.PopTransform();
}

void CButtonExtWidget::OnUpdate()
{
    vx::gui::CButtonWidget::OnUpdate();
    const float dt = FrameSeconds();
    // With the breath stepped first, one that the two calls below start makes its first step in
    // the next frame.
    UpdateNormalEffect(dt);
    UpdateMouseDownEffect(dt);
    UpdateMouseUpEffect(dt);
}

void CButtonExtWidget::StartNormalEffect(bool withDelay)
{
    // Emplace replaces a finished tween in place, which is how the breath repeats.
    if (m_NormalEffect)
        m_NormalTween.emplace(*m_NormalEffect, GetSize(), withDelay);
}

void CButtonExtWidget::UpdateNormalEffect(float dt)
{
    if (!m_NormalTween)
        return;
    m_NormalTween->Step(dt);
    if (m_NormalTween->IsFinished())
        StartNormalEffect(false);
}

void CButtonExtWidget::UpdateMouseDownEffect(float dt)
{
    if (!m_MouseDownEffect)
        return;
    const uint32_t state = GetState();
    // In a state other than these two and pressed, an existing tween is kept and goes on stepping.
    if (state == StateNormal || state == StateOver)
    {
        m_MouseDownTween.reset();
        // While the release bounce runs the breath waits; UpdateMouseUpEffect starts it when that
        // bounce is over.
        if (!m_NormalTween && !m_MouseUpTween)
            StartNormalEffect(false);
    }
    else if (state == StatePressed && !m_MouseDownTween)
    {
        m_MouseDownTween.emplace(*m_MouseDownEffect);
    }
    if (m_MouseDownTween)
        m_MouseDownTween->Step(dt);
}

void CButtonExtWidget::UpdateMouseUpEffect(float dt)
{
    if (!m_MouseUpTween)
        return;
    // Tested before the step, so the value of the last step can still be drawn before the tween is
    // dropped.
    if (m_MouseUpTween->IsFinished())
    {
        m_MouseUpTween.reset();
        if (!m_NormalTween)
            StartNormalEffect(false);
        return;
    }
    m_MouseUpTween->Step(dt);
}

// Pressed wins over the release bounce, that over the breath, and the plain scale comes last.
// Where an effect is configured but its tween is not running, the result is Unscaled and m_Scale
// plays no part.
CMatrix3 CButtonExtWidget::GetDrawTransform() const
{
    if (GetState() == StatePressed)
    {
        if (m_MouseDownEffect)
            return m_MouseDownTween ? Scaled(m_MouseDownTween->GetValue(), m_MouseDownTween->GetValue()) : Unscaled();
        if (!m_Flip)
            return Scaled(m_PressScale * m_Scale, m_PressScale * m_Scale);
        // Shrunk towards the bottom edge.
        const vx::core::CVector2& size = GetSize();
        // With p = 0.9 and a size of 100 x 40 the shift is 5 and 4: x runs from 5 to 95 and y from
        // 4 to 40, so the bottom edge stays put. m_Scale is not used here.
        const float p = m_PressScale;
        return Mirror(size.X) * CMatrix3::Translation((1.0f - p) * size.X / 2.0f, size.Y * (1.0f - p)) *
               CMatrix3::Scaling(p, p);
    }
    if (m_MouseUpTween)
        return Scaled(m_MouseUpTween->GetValue(), m_MouseUpTween->GetValue());
    if (m_NormalEffect)
        return m_NormalTween ? Scaled(m_NormalTween->GetScaleX(), m_NormalTween->GetScaleY()) : Unscaled();
    return m_Flip ? Unscaled() : Scaled(m_Scale, m_Scale);
}

CMatrix3 CButtonExtWidget::Scaled(float kx, float ky) const
{
    // Scaling alone would shrink towards the top left corner. At kx = 0.8 and width 100 the shift
    // of 10 makes 0..100 into 10..90, which keeps the centre at 50.
    const vx::core::CVector2& size = GetSize();
    const CMatrix3 scaled = CMatrix3::Translation((1.0f - kx) * size.X / 2.0f, (1.0f - ky) * size.Y / 2.0f) *
                            CMatrix3::Scaling(kx, ky);
    return m_Flip ? Mirror(size.X) * scaled : scaled;
}

CMatrix3 CButtonExtWidget::Unscaled() const
{
    if (!m_Flip)
        return CMatrix3();
    const vx::core::CVector2& size = GetSize();
    return Mirror(size.X) * CMatrix3::Translation(0.0f, size.Y * (1.0f - m_PressScale));
}

} // namespace game
