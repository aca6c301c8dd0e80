/*
 * Runs a tooltip from the pointer's entry to the panel's display. Attaching adds the tip to a
 * parent and puts a watcher on the target; the watcher's enter callback computes a point in the
 * parent's coordinates for ShowAt, which places the panel, picks the side it opens to and arms a
 * delay action that finally shows it. The pending action and the hidden flag are the shared state:
 * while a show is pending or the panel is visible, a nearby point just moves it. For a scene area,
 * a wrapper widget is laid over the area first and serves as the target.
 */
#include "Common/UI/ToolTips/TipWidget.h"

#include "Common/UI/ToolTips/MouseMoveWatcherWidget.h"
#include "Common/UI/ViewConvert.h"
#include "Common/UI/Widget.h"
#include "Misc/GameScreen.h"
#include "Misc/GameTimeGroup.h"

#include "qe/actions/DelayAction.h"
#include "qe/objects/SceneObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <cmath>

namespace game
{
namespace
{

const vx::IdString s_TipPointKey("tip_point");
const vx::IdString s_ReverseOffsetKey("reverse_offset");
const vx::IdString s_InsetsKey("insets");
const vx::IdString s_DeltaKey("delta");
const vx::IdString s_DelayKey("delay");
const vx::IdString s_BackgroundId("tool_back");
const vx::IdString s_TextContainerId("text_container");
const vx::IdString s_WrapperId("tooltip_wrapper");

} // namespace

CTipWidget::CTipWidget(const vx::IdString& templateId)
{
    LoadFromTemplate(templateId);
    SetFlags(FlagHidden);
    // The delayed show runs on the action runner, which only an enabled widget updates.
    m_OnHidden.Subscribe(this, [this](CLayoutWidget*) { ClearFlags(FlagDisabled); });
}

CTipWidget::~CTipWidget()
{
    m_OnHidden.Unsubscribe(this);
    // The delay action carries a plain pointer to this tip, so it must be cancelled before the tip
    // goes.
    CancelPendingShow();
    m_TipPointSource = nullptr;
}

void CTipWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    CLayoutWidget::LoadFromXml(group, templates);
    ReadFloatPair(group, s_TipPointKey, m_TipPoint);
    ReadFloatPair(group, s_ReverseOffsetKey, m_ReverseOffset);
    ReadFloatPair(group, s_InsetsKey, m_Insets);
    group.ReadInt(s_DeltaKey, m_Delta);
    if (group.ReadInt(s_DelayKey, m_Delay) && m_Delay < 0)
    {
        VX_LOG("gui", vx::misc::LogWarning, "Tool tip '%s': delay %d is negative; using 0", m_Id.CStr(), m_Delay);
        // ShowAt casts the delay to unsigned, where -1 would become 4294967295 ms.
        m_Delay = 0;
    }
}

bool CTipWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    const bool taken = CLayoutWidget::OnMouseDown(point, button, modifiers, listener);
    // A visible panel claims the press even when no child took it, so the click does not reach
    // what lies beneath.
    return taken || !(m_Flags & FlagHidden);
}

bool CTipWidget::OnTap(const Point& point, bool listener)
{
    const bool taken = CLayoutWidget::OnTap(point, listener);
    return taken || !(m_Flags & FlagHidden);
}

bool CTipWidget::OnMouseUp(const Point& /*point*/, int /*button*/, uint32_t /*modifiers*/, bool /*listener*/)
{
    if (m_Flags & FlagHidden)
        return false;
    HideTip(false);
    return true;
}

void CTipWidget::SetLabelText(const vx::IdString& name, const std::u16string& text) const
{
    if (vx::gui::CLabelWidget* label = FindPart<vx::gui::CLabelWidget>(name))
        label->SetText(text);
}

void CTipWidget::SetPartImage(const vx::IdString& name, const vx::IdString& imageId) const
{
    if (vx::gui::CImageWidget* image = FindPart<vx::gui::CImageWidget>(name))
    {
        image->SetImage(imageId);
        image->FitImage();
    }
}

void CTipWidget::SetPartHidden(const vx::IdString& name, bool hidden) const
{
    if (vx::gui::CWidget* part = FindPart<vx::gui::CWidget>(name))
        SetHidden(*part, hidden);
}

void CTipWidget::CancelPendingShow()
{
    if (m_PendingShow)
        m_PendingShow->MarkCancelled();
    // Dropping the pointer as well lets ShowAt arm a new show.
    m_PendingShow = nullptr;
}

void CTipWidget::HideTip(bool force)
{
    CancelPendingShow();
    Hide(!(m_Flags & FlagHidden) || force);
}

void CTipWidget::ShowAt(float x, float y)
{
    // The axes are compared separately. With a delta of 5 and a last point of (100, 100), (105,
    // 100) keeps the tip and (106, 100) hides it. The last point is stored when a show is armed,
    // not on each call, so small steps add up against it.
    if (std::fabs(x - m_LastPoint.X) > static_cast<float>(m_Delta) ||
        std::fabs(y - m_LastPoint.Y) > static_cast<float>(m_Delta))
        HideTip(true);
    SetPosition(x, y);
    // Read after SetPosition, because Flip has to know where the new point lies on the screen.
    const vx::core::CVector2 screenPoint = GetAbsolutePosition(true);
    if (m_PendingShow || !(m_Flags & FlagHidden))
        return;

    m_LastPoint = {x, y};
    const vx::core::CVector2 tipPoint = Flip(screenPoint);
    const vx::core::CVector2& size = GetSize();
    // The anchor is a fraction of the panel's size: a tip point at 30 on a panel 120 wide gives
    // 0.25. A zero size gives 0 instead of a division by zero.
    m_WidgetAnchor = {size.X != 0.0f ? tipPoint.X / size.X : 0.0f, size.Y != 0.0f ? tipPoint.Y / size.Y : 0.0f};
    UpdateAnchoredPosition();
    SetOffset(x, y);

    m_PendingShow = new qe::actions::CDelayAction(static_cast<uint32_t>(m_Delay), g_GameTimeGroup);
    m_ActionRunner.Run(m_PendingShow, OnShowDue, this, true);
}

vx::core::CVector2 CTipWidget::Flip(const vx::core::CVector2& screenPoint)
{
    vx::core::CVector2 tipPoint = m_TipPoint;
    const vx::misc::CPtr<vx::gui::CWidget> found = FindChild(s_BackgroundId, true);
    VX_ASSERT_MSG(found, u"image");
    auto* background = dynamic_cast<vx::gui::CImageWidget*>(found.Get());
    VX_ASSERT_MSG(!found || background, u"dynamic_cast<CImageWidget*>(image.get())");
    // Without its background the panel opens the default way.
    if (!background)
        return tipPoint;

    const vx::core::CVector2& back = background->GetSize();
    float dx = 1.0f;
    float dy = 1.0f;
    // The panel opens to the right by default. On a screen 1000 wide with the point at 900, a
    // background 200 wide exceeds the 100 left, so x flips and a tip point at 20 becomes 200 - 20
    // = 180.
    if (back.X > CGameScreen::GetScreenSize().X - screenPoint.X)
    {
        dx = -1.0f;
        tipPoint.X = back.X - m_TipPoint.X;
    }
    // Vertically the room above the point counts: a background 150 high flips when the point is
    // less than 150 from the top.
    if (back.Y > screenPoint.Y)
    {
        dy = -1.0f;
        tipPoint.Y = back.Y - m_TipPoint.Y;
    }
    // An axis that is not flipped is set back to 0, which undoes the shift of an earlier flipped
    // show.
    if (const vx::misc::CPtr<vx::gui::CWidget> text = FindChild(s_TextContainerId, false))
        text->SetPosition(dx <= 0.0f ? m_ReverseOffset.X : 0.0f, dy <= 0.0f ? m_ReverseOffset.Y : 0.0f);
    // Mirroring alone would put the image at negative coordinates; adding the background's size
    // brings it back. At width 200, x = 0 maps to 200 and x = 200 to 0.
    background->GetImage().m_Transform = {dx, 0, 0, 0, dy, 0, dx <= 0.0f ? back.X : 0.0f, dy <= 0.0f ? back.Y : 0.0f, 1};
    return tipPoint;
}

void CTipWidget::OnShowDue(void* data, const qe::actions::ActionPtr& /*action*/)
{
    VX_ASSERT_MSG(data, u"_arg");
    if (!data)
        return;
    CTipWidget& tip = *static_cast<CTipWidget*>(data);
    // The pending pointer is cleared before showing; left set, it would make later ShowAt calls
    // return before arming a show.
    tip.CancelPendingShow();
    tip.Show(false);
}

CTipWidget& CTipWidget::Attach(const IViewConvert* converter, vx::gui::CWidget* target, qe::CSceneObject* area,
                               vx::gui::CBaseWidget* parent)
{
    VX_ASSERT_MSG(target && parent, u"_target && _parent && \"Can't attach to null widget or null parent\"");
    if (!target || !parent)
        return *this;
    parent->AddChild(vx::misc::CPtr<vx::gui::CWidget>(this));
    // The target's child list holds the watcher; the callbacks hold the tip, and only link target and parent.
    const vx::misc::CPtr<CMouseMoveWatcherWidget> watcher = new CMouseMoveWatcherWidget(target);
    const vx::misc::CPtr<CTipWidget> tip(this);
    watcher->m_OnEnter = [tip, target, parent](const Point&) { tip->OnEntered(*target, *parent); };
    watcher->m_OnLeave = [tip](const Point&) { tip->HideTip(false); };
    watcher->m_OnMouseUp = [tip](const Point&) { tip->HideTip(false); };
    if (area)
    {
        // Converter and area are captured as plain pointers, so both must outlive the watcher. The
        // point arrives in screen coordinates and is converted only when there is a converter.
        watcher->m_HitTest = [converter, area](const Point& point)
        {
            const auto x = static_cast<float>(point.m_X);
            const auto y = static_cast<float>(point.m_Y);
            const vx::core::CVector2 scene = converter ? converter->ScreenToScene(x, y) : vx::core::CVector2{x, y};
            return area->HitTest(scene);
        };
    }
    ArrangeWholeBox(*this);
    return *this;
}

void CTipWidget::OnEntered(const vx::gui::CWidget& target, const vx::gui::CBaseWidget& parent)
{
    const vx::core::CVector2& size = target.GetSize();
    // The anchor is relative to the target, its centre unless m_TipPointSource gives another. A 40
    // by 20 target at (300, 200) under a parent at (100, 50) yields (220, 160).
    const vx::core::CVector2 anchor = m_TipPointSource ? m_TipPointSource() : vx::core::CVector2{size.X / 2.0f, size.Y / 2.0f};
    const vx::core::CVector2 s = parent.GetAbsolutePosition(false);
    const vx::core::CVector2 t = target.GetAbsolutePosition(false);
    ShowAt(t.X - s.X + anchor.X, t.Y - s.Y + anchor.Y);
}

CTipWidget& CTipWidget::AttachToArea(const IViewConvert* converter, qe::CSceneObject* area,
                                     vx::gui::CBaseWidget* parent)
{
    if (!area || !parent)
        return *this;
    const vx::misc::CPtr<vx::gui::CWidget> wrapper = new vx::gui::CWidget(s_WrapperId);
    m_Wrapper = wrapper.Get();
    parent->AddChild(wrapper);
    // The wrapper gets its size before Attach, since the watcher created there copies the target's
    // size in its constructor.
    CoverArea(converter, *area);
    return Attach(converter, m_Wrapper, area, parent);
}

void CTipWidget::PlaceAt(const IViewConvert* converter, qe::CSceneObject* area)
{
    // Needs an earlier AttachToArea, which creates the wrapper.
    VX_ASSERT(m_Wrapper);
    if (m_Wrapper && area)
        CoverArea(converter, *area);
}

void CTipWidget::CoverArea(const IViewConvert* converter, qe::CSceneObject& area)
{
    const vx::core::CVector2 size = area.GetSize();
    vx::core::CVector2 centre = area.GetPosition();
    if (converter)
        centre = converter->SceneToScreen(centre.X, centre.Y);
    m_Wrapper->SetSize(size.X, size.Y);
    // The area's position is its centre, while a widget is placed by its top-left: a centre of
    // (400, 300) and a size of 100 by 60 give (350, 270). Only the centre goes through the
    // converter; the size is used as it is.
    m_Wrapper->SetPosition(centre.X - size.X / 2.0f, centre.Y - size.Y / 2.0f);
    ArrangeWholeBox(*m_Wrapper);
}

} // namespace game
