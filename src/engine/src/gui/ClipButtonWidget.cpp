/*
 * Shows a push button as one animated clip per state, with an optional label. Mouse handlers and
 * OnDisabledChanged move m_State through SetState, which hides the clip being left and restarts
 * the one being entered. Direct deliveries start a hover or a press, while listener deliveries end
 * them, and the press fires from a listener release. States that name the same clip share one
 * widget in m_StateWidgets, which switching, hit testing and cloning take into account.
 * LoadFromXml needs the base settings first, because the button's size decides how the clips are
 * sized.
 */
#include "vx/gui/ClipButtonWidget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/CursorManager.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PartDependencies.h"

#include <algorithm>
#include <string>

namespace vx::gui
{
namespace
{

const IdString s_TemplateName("clip_button_template");
const IdString s_TemplateKey("template");
const IdString s_LabelTemplateKey("label_template");
const IdString s_UseAlphaKey("use_alpha");

const std::array<IdString, CClipButtonWidget::StateCount> s_ClipKeys = {
    IdString("clip_normal"), IdString("clip_over"), IdString("clip_pressed"), IdString("clip_disabled")};
const std::array<IdString, CClipButtonWidget::StateCount> s_StateIds = {
    IdString("__vx_clip_button_widget_state_normal"), IdString("__vx_clip_button_widget_state_over"),
    IdString("__vx_clip_button_widget_state_pressed"), IdString("__vx_clip_button_widget_state_disabled")};

} // namespace

const IdString CClipButtonWidget::LabelId("__vx_clip_button_widget_label");

CClipButtonWidget::CClipButtonWidget(const IdString& id) : CWidget(id, 0, EventMouseMove | EventMouseUp) {}

// The clips and label are left for OnCloned to find, and a press noted on the other button is
// dropped.
CClipButtonWidget::CClipButtonWidget(const CClipButtonWidget& other)
    : CWidget(other), m_UseAlpha(other.m_UseAlpha), m_Push(other.m_Push)
{
    m_Push.m_PressPosition = {};
}

// Changes the state and swaps the clips; the same state again does nothing, so a clip is not
// restarted by repeated calls. m_State may also be StateCount, meaning no clip is shown yet. While
// the button is detached the state changes but the clips are left alone.
void CClipButtonWidget::SetState(uint32_t state)
{
    if (state == m_State)
        return;
    const bool detached = (m_Flags & FlagDetached) != 0;
    CClipWidget* left = nullptr;
    // Has to use the old m_State, so it comes before the assignment. If the new state has no clip,
    // nothing is shown in its place.
    if (m_State < StateCount && !detached && m_StateWidgets[m_State])
    {
        left = m_StateWidgets[m_State].Get();
        left->SetFlags(FlagHidden);
    }
    m_State = state;
    if (state >= StateCount || detached || !m_StateWidgets[state])
        return;
    CClipWidget& shown = *m_StateWidgets[state];
    shown.ClearFlags(FlagHidden);
    // When both states share a clip it plays on without a jump; it was hidden and shown again in
    // the same call.
    if (&shown != left)
        shown.Restart();
}

core::CVector2 CClipButtonWidget::GetContentSize() const
{
    core::CVector2 size = m_Label ? m_Label->GetContentSize() : core::CVector2();
    if (const misc::CPtr<CClipWidget>& normal = m_StateWidgets[StateNormal])
    {
        const core::CVector2& clip = normal->GetSize();
        size = {std::max(size.X, clip.X), std::max(size.Y, clip.Y)};
    }
    return size;
}

void CClipButtonWidget::OnDisabledChanged(bool disabled)
{
    SetState(disabled ? StateDisabled : StateNormal);
}

bool CClipButtonWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    CWidget::OnMouseMove(point, modifiers, listener);
    if (IsInactive())
        return false;
    const bool inside = HitTest(point);
    const core::CVector2 position = GetAbsolutePosition(true);
    // The listener delivery can only end a hover and the direct one can only begin it. If the
    // button scrolls from (10, 10) to (10, 40) under a still pointer, the next listener move drops
    // it to normal even if the point is still inside.
    if (listener)
    {
        // Leaving, or the button moving under the pointer, also drops a press.
        if (!(position == m_LastPosition) || !inside)
        {
            if (m_State != StateNormal)
                RaiseEvent(CPushBehaviour::EventLostOver);
            SetState(StateNormal);
        }
    }
    else if (m_State == StateNormal && inside)
    {
        CCursorManager::Instance().SetCurrentCursor(CCursorManager::CursorHand);
        RaiseEvent(CPushBehaviour::EventOvered);
        m_Push.PlayOverSound();
        SetState(StateOver);
    }
    m_LastPosition = position;
    return inside;
}

bool CClipButtonWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    CWidget::OnMouseDown(point, button, modifiers, listener);
    // Other mouse buttons don't press, unlike a hover, which needs none.
    if (listener || IsInactive() || button != 0)
        return false;
    SetState(StatePressed);
    m_Push.NotePress(*this);
    return true;
}

bool CClipButtonWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    CWidget::OnMouseUp(point, button, modifiers, listener);
    const bool inside = HitTest(point);
    // Comes before the inactive check, which would return first for a disabled button and leave it
    // silent.
    if (!listener && inside && m_State == StateDisabled)
        m_Push.PlayDisabledPressSound();
    if (IsInactive() || button != 0)
        return false;
    // The direct delivery just reports the hit. The work waits for the listener delivery, which
    // also hears releases outside the button and can end a press there.
    if (!listener)
        return inside;
    if (!inside)
    {
        SetState(StateNormal);
        return false;
    }
    // Kept because SetState overwrites it. A release on a button at normal, where no hover was
    // seen, leaves it at normal.
    const uint32_t old = m_State;
    if (old != StateNormal)
        SetState(StateOver);
    if (old == StatePressed && m_Push.IsWherePressed(*this))
    {
        // Runs after the state is settled, so a handler that disables the button has the last
        // word.
        m_Push.Press(*this);
        return true;
    }
    return false;
}

bool CClipButtonWidget::OnTap(const Point& point, bool /*listener*/)
{
    return HitTest(point);
}

// With alpha in use the clip of the current state decides, so the clickable shape can change with
// the state. Without a clip to ask, the whole rectangle counts.
bool CClipButtonWidget::HitTest(const Point& point) const
{
    if (!CWidget::HitTest(point))
        return false;
    if (!m_UseAlpha || m_State >= StateCount || !m_StateWidgets[m_State] || (m_Flags & FlagDetached))
        return true;
    const CClipWidget& current = *m_StateWidgets[m_State];
    return current.HitTest(current.ToLocal(point));
}

// Emptying the slots matters for a second load: LoadStateClips leaves a slot as it is when its
// clip is missing or fails to load, and the old clip would stay in it.
void CClipButtonWidget::TakeParts()
{
    for (misc::CPtr<CClipWidget>& widget : m_StateWidgets)
    {
        TakeChild(widget);
        widget = nullptr;
    }
    TakeChild(m_Label);
    m_Label = nullptr;
}

void CClipButtonWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    CWidget::LoadFromXml(group, templates);
    const core::CSettingsGroup& style = FindTemplate(templates, s_TemplateName, s_TemplateKey, group);
    m_Push.LoadSounds(style, false);
    m_Push.LoadSounds(group, true);
    // Read before LoadStateClips, which copies the setting into each new clip.
    style.ReadBool(s_UseAlphaKey, m_UseAlpha);
    group.ReadBool(s_UseAlphaKey, m_UseAlpha);

    TakeParts();
    if (!group.GetString(s_LabelTemplateKey).empty())
    {
        m_Label = CPushBehaviour::MakeLabel(LabelId, style, group, templates);
        const core::CVector2& size = GetSize();
        m_Label->SetSize(size.X, size.Y);
        AddChild(m_Label);
    }
    LoadStateClips(style);
    ShowRestingState();
}

// Makes one widget per different clip id. If normal and pressed name the same clip, the pressed
// slot points to the widget of the normal one. An id that was empty or failed to load is found
// too, and its repeat gets the same empty slot without another try.
void CClipButtonWidget::LoadStateClips(const core::CSettingsGroup& style)
{
    std::array<IdString, StateCount> clipIds;
    for (uint32_t state = 0; state < StateCount; ++state)
    {
        clipIds[state] = style.GetAttributeId(s_ClipKeys[state]);
        const auto* earlier = std::find(clipIds.begin(), clipIds.begin() + state, clipIds[state]);
        if (earlier != clipIds.begin() + state)
        {
            m_StateWidgets[state] = m_StateWidgets[earlier - clipIds.begin()];
            continue;
        }
        misc::CPtr<CClipWidget> widget = new CClipWidget(s_StateIds[state]);
        if (clipIds[state].IsEmpty() || !widget->m_Clip.Load(clipIds[state]))
            continue;
        widget->m_UseAlpha = m_UseAlpha;
        widget->m_IdFromXml = false;
        widget->SetFlags(FlagHidden);
        const core::CVector2 size = GetSize();
        // A button with a size stretches its clips to it. Without one, each clip keeps its own
        // size and the button grows if the clip is larger on both axes: from 0 by 0, a 120 by 40
        // clip makes it 120 by 40, and later clips take that size.
        if (size.X != 0.0f && size.Y != 0.0f)
            widget->SetSize(size.X, size.Y);
        else
        {
            const core::CVector2 clip = widget->GetContentSize();
            widget->SetSize(clip.X, clip.Y);
            if (clip.X > size.X && clip.Y > size.Y)
                SetSize(clip.X, clip.Y);
        }
        m_StateWidgets[state] = widget;
        AddChild(widget);
    }
}

void CClipButtonWidget::ShowRestingState()
{
    // The out-of-range value makes SetState see a change and leaves it no old clip to hide, so the
    // resting clip is shown even if m_State already matched.
    m_State = StateCount;
    SetState(IsInactive() ? StateDisabled : StateNormal);
}

void CClipButtonWidget::OnCloned(const CBaseWidget& source)
{
    m_Label = FindPart<CLabelWidget>(LabelId);
    const auto* button = dynamic_cast<const CClipButtonWidget*>(&source);
    // Matched by the clone's source and not by id, because a shared clip carries the id of the
    // first state that used it. Slots that shared a clip in the source so end up sharing its copy.
    // A source of another type skips the loop.
    for (uint32_t state = 0; button && state < StateCount; ++state)
    {
        const CClipWidget* original = button->m_StateWidgets[state].Get();
        for (const misc::CPtr<CWidget>& child : m_Children)
        {
            if (original && child->m_CloneSource == original)
                m_StateWidgets[state] = misc::CPtr<CClipWidget>(dynamic_cast<CClipWidget*>(child.Get()));
        }
    }
    ShowRestingState();
}

res::Result CClipButtonWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (CollectPartDependencies(out, {m_StateWidgets[StateNormal].Get(), m_StateWidgets[StateOver].Get(),
                                      m_StateWidgets[StatePressed].Get(), m_StateWidgets[StateDisabled].Get(),
                                      m_Label.Get()}) != res::ResOk)
        return res::ResFailed;
    m_Push.CollectSounds(out);
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
