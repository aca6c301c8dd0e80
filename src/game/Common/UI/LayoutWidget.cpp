/*
 * Places a container by anchors, fades it in and out and turns clicks on it into events. Changes
 * of size, parent, parent size or offset end in UpdateAnchoredPosition, which computes the
 * position afresh from m_Offset instead of adjusting the old one. Show and Hide go through
 * RunEffect, which sets the hidden and disabled flags; given an effect, it calls itself without
 * one when that effect ends, and only then is the event raised. The input handlers stop once the
 * base class has taken the event, and otherwise m_Clickable decides whether it ends here.
 */
#include "Common/UI/LayoutWidget.h"

#include "Common/UI/ActionEffect.h"
#include "Common/UI/Widget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Quad.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/LayoutBox.h"

#include <utility>

namespace game
{
namespace
{

const vx::IdString s_ParentAnchorKey("parent_anchor");
const vx::IdString s_WidgetAnchorKey("widget_anchor");
const vx::IdString s_FadeInKey("fade_in");
const vx::IdString s_FadeOutKey("fade_out");
const vx::IdString s_XKey("x");
const vx::IdString s_YKey("y");
const vx::IdString s_ShowAnchorKey("show_widget_anchor");
const vx::IdString s_ClickableKey("clickable");
const vx::IdString s_DisabledKey("disabled");
const vx::IdString s_HiddenKey("hidden");

constexpr float s_MarkerSize = 25.0f;

} // namespace

CLayoutWidget::CLayoutWidget() : vx::gui::CWidget(vx::IdString(), 0, 0, AnchorLeft | AnchorTop) {}

void CLayoutWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CWidget::LoadFromXml(group, templates);
    ReadFloatPair(group, s_ParentAnchorKey, m_ParentAnchor);
    ReadFloatPair(group, s_WidgetAnchorKey, m_WidgetAnchor);
    group.ReadInt(s_FadeInKey, m_FadeInTime);
    group.ReadInt(s_FadeOutKey, m_FadeOutTime);
    const float x = group.GetFloat(s_XKey);
    const float y = group.GetFloat(s_YKey);
    group.ReadBool(s_ShowAnchorKey, m_ShowWidgetAnchor);
    group.ReadBool(s_ClickableKey, m_Clickable);

    uint32_t flags = m_Flags & ~(FlagHidden | FlagDisabled);
    if (group.GetBool(s_DisabledKey))
        flags |= FlagDisabled;
    if (group.GetBool(s_HiddenKey))
        flags |= FlagHidden;
    ReplaceFlags(flags);
    if (m_LayoutBox)
        m_LayoutBox->Arrange();
    // Comes last because it computes the position, which needs the anchors and the size loaded
    // above.
    SetOffset(x, y);
}

void CLayoutWidget::SetSize(float width, float height)
{
    // The base call comes first, since the position is computed from what GetSize then returns.
    vx::gui::CWidget::SetSize(width, height);
    UpdateAnchoredPosition();
}

void CLayoutWidget::SetParent(vx::gui::CBaseWidget* parent)
{
    vx::gui::CWidget::SetParent(parent);
    UpdateAnchoredPosition();
}

void CLayoutWidget::OnParentResized(float oldParentWidth, float oldParentHeight)
{
    vx::gui::CWidget::OnParentResized(oldParentWidth, oldParentHeight);
    UpdateAnchoredPosition();
}

void CLayoutWidget::SetOffset(float x, float y)
{
    m_Offset = {x, y};
    UpdateAnchoredPosition();
}

// Without a parent, a default vector stands in for its size. Example: a parent 800 wide, an own
// width of 200, both anchors at 0.5 and an offset of 10 give x = 10 - 100 + 400 = 310.
void CLayoutWidget::UpdateAnchoredPosition()
{
    const vx::core::CVector2& own = GetSize();
    const vx::core::CVector2 parent = m_Parent ? m_Parent->GetSize() : vx::core::CVector2();
    SetPosition(m_Offset.X - m_WidgetAnchor.X * own.X + m_ParentAnchor.X * parent.X,
                m_Offset.Y - m_WidgetAnchor.Y * own.Y + m_ParentAnchor.Y * parent.Y);
}

void CLayoutWidget::Render(vx::graphics::CRenderer& renderer)
{
    vx::gui::CWidget::Render(renderer);
    if (m_ShowWidgetAnchor)
        RenderAnchorMarker(renderer);
}

void CLayoutWidget::RenderAnchorMarker(vx::graphics::CRenderer& renderer) const
{
    const vx::core::CVector2 absolute = GetAbsolutePosition(false);
    const vx::core::CVector2& own = GetSize();
    const float x = absolute.X - m_Position.X + m_WidgetAnchor.X * own.X - s_MarkerSize / 2.0f;
    const float y = absolute.Y - m_Position.Y + m_WidgetAnchor.Y * own.Y - s_MarkerSize / 2.0f;
    const vx::graphics::CQuad square = {{{x, y}, {x + s_MarkerSize, y}, {x + s_MarkerSize, y + s_MarkerSize},
                                         {x, y + s_MarkerSize}}};
    const vx::core::CColor red(255, 0, 0, 255);
    // The modulo joins the last corner to the first, which closes the outline.
    for (size_t i = 0; i < square.size(); ++i)
        renderer.DrawLine(square[i], square[(i + 1) % square.size()], red);
    renderer.FillQuad(square, vx::core::CColor(255, 242, 0, 100));
}

void CLayoutWidget::OnUpdate()
{
    m_ActionRunner.Update();
}

bool CLayoutWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    if (vx::gui::CWidget::OnMouseMove(point, modifiers, listener))
        return true;
    // Leaving the widget drops the press, so going out, coming back and releasing raises no
    // "pressed".
    if (listener && !HitTest(point))
    {
        m_Pressed = false;
        return false;
    }
    return m_Clickable;
}

bool CLayoutWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // Noted before the base class is asked, so a press that the base class takes is remembered
    // too.
    if (HitTest(point))
        m_Pressed = true;
    if (vx::gui::CWidget::OnMouseDown(point, button, modifiers, listener))
        return true;
    return !listener && m_Clickable;
}

bool CLayoutWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    if (vx::gui::CWidget::OnMouseUp(point, button, modifiers, listener))
        return true;
    if (listener)
        return false;
    // A click needs both halves, the press noted by OnMouseDown and this release. The mark is
    // cleared before the event goes out, so one press raises "pressed" at most once.
    if (m_Clickable && m_Pressed)
    {
        m_Pressed = false;
        OnEvent("pressed", this);
    }
    return m_Clickable;
}

bool CLayoutWidget::OnTap(const Point& point, bool listener)
{
    if (vx::gui::CWidget::OnTap(point, listener))
        return true;
    if (listener)
        return false;
    // A tap stands alone: m_Pressed is neither read nor cleared here.
    if (m_Clickable)
        OnEvent("tapped", this);
    return m_Clickable;
}

bool CLayoutWidget::OnPinch(const Point& point, float scale, float velocity, int state, bool listener)
{
    if (vx::gui::CWidget::OnPinch(point, scale, velocity, state, listener))
        return true;
    return !listener && m_Clickable;
}

bool CLayoutWidget::OnDrag(const Point& point, float speed, int state, bool listener)
{
    if (vx::gui::CWidget::OnDrag(point, speed, state, listener))
        return true;
    return !listener && m_Clickable;
}

void CLayoutWidget::Show(bool instant)
{
    if (instant)
    {
        // Without an effect RunEffect settles the flags at once but raises nothing, so the event
        // is raised here, after the flags.
        RunEffect(nullptr, false);
        RaiseSettled(false);
        return;
    }
    RunEffect(MakeFade(m_FadeInTime, EaseOutQuad, false), false);
}

void CLayoutWidget::Hide(bool instant)
{
    if (instant)
    {
        RunEffect(nullptr, true);
        RaiseSettled(true);
        return;
    }
    const vx::misc::CPtr<CBaseGUIEffect> fade = MakeFade(m_FadeOutTime, EaseInQuad, true);
    // MakeFade sets the same two alphas for both directions, so hiding plays them backwards: with
    // the defaults, from 1 to 0.
    fade->Reverse();
    RunEffect(fade, true);
}

// Builds the fade without starting it; the callers hand it to RunEffect, which wraps the callback
// set here. The callback holds a plain pointer to the widget, so the widget must still exist when
// the fade ends.
vx::misc::CPtr<CBaseGUIEffect> CLayoutWidget::MakeFade(int32_t duration, Easing easing, bool hide)
{
    const vx::misc::CPtr<CBaseGUIEffect> fade = new CActionEffect();
    fade->m_Duration = static_cast<float>(duration);
    fade->m_AlphaFrom = m_FadeAlphaFrom;
    fade->m_AlphaTo = m_FadeAlphaTo;
    fade->m_Easing = easing;
    // RunEffect settles the flags before this runs.
    fade->m_OnFinished = [this, hide] { RaiseSettled(hide); };
    return fade;
}

void CLayoutWidget::RaiseSettled(bool hide)
{
    (hide ? m_OnHidden : m_OnShown).Raise(this);
}

void CLayoutWidget::RunEffect(const vx::misc::CPtr<CBaseGUIEffect>& effect, bool hide)
{
    // Earlier effects are ended before the flags change, so a fade left by Hide does not overlap a
    // new Show.
    for (const vx::misc::CPtr<vx::gui::CEffect>& running : m_Effects)
        running->Finish();
    if (!effect)
    {
        if (hide)
            SetFlags(FlagHidden | FlagDisabled);
        else
            ClearFlags(FlagHidden | FlagDisabled);
        return;
    }
    // Showing must clear FlagHidden before the effect starts, or the fade could not be seen;
    // hiding leaves that flag to the end.
    SetFlags(FlagDisabled);
    if (!hide)
        ClearFlags(FlagHidden);
    // The effect's own callback is moved into the new one, which settles the flags first and calls
    // it second. Handlers of m_OnShown therefore find the widget already enabled, and those of
    // m_OnHidden find it already hidden.
    effect->m_OnFinished = [this, hide, previous = std::move(effect->m_OnFinished)]
    {
        RunEffect(nullptr, hide);
        if (previous)
            previous();
    };
    AddEffect(effect);
}

} // namespace game
