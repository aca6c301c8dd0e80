/*
 * Shows the current tutorial's active step as an overlay on a window: texts, giver image, arrow
 * and optional darkening. On each update the overlay asks the tutorial for a step matching its
 * parent's id, shows it and holds it in m_Step until it completes or its conditions fail. Hiding
 * runs OnHidden, which drops the step and so makes room for the next one. Mouse releases go back
 * to the tutorial as click records, and the hub's step updates make the overlay arrange itself
 * again.
 */
#include "Tutorial/TutorialWidget.h"

#include "Common/UI/FindDescendantAs.h"
#include "Common/UI/ViewConvert.h"
#include "Core/Events/GameEvent.h"
#include "Core/GameEvents.h"
#include "Tutorial/CurrentTutorial.h"
#include "Tutorial/HintPlacement.h"
#include "Tutorial/TutorialStep.h"

#include "vx/anim/ClipPlacement.h"
#include "vx/core/SettingsGroup.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/LayoutBox.h"

#include <cstdint>

namespace game
{
namespace
{

const vx::IdString s_Template("tutorial");
const vx::IdString s_ArrowDistance("arrow_distance");
const vx::IdString s_WindowDistance("window_distance");
const vx::IdString s_DefaultAngle("default_angle");
const vx::IdString s_Window("tutorial_window");
const vx::IdString s_Arrow("tutorial_arrow_container");
const vx::IdString s_ArrowClip("tutorial_arrow_clip");
const vx::IdString s_Background("tutorial_background");
const vx::IdString s_Black("black");
const vx::IdString s_Header("tutorial_step_header");
const vx::IdString s_BigLabel("tutorial_big_label");
const vx::IdString s_SmallLabel("tutorial_small_label");
const vx::IdString s_Giver("giver");
const vx::IdString s_SkipButton("skip_tutorial");
const vx::IdString s_StepId("id");
// Template angles are in degrees while the arrow is turned in radians: 90 becomes about 1.5708.
constexpr double s_DegreesToRadians = 3.14159265 / 180.0;

// A label the template lacks is skipped without a report.
void SetLabel(const vx::gui::CBaseWidget& root, const vx::IdString& id, const std::u16string& text)
{
    if (auto* label = FindDescendantAs<vx::gui::CLabelWidget>(root, id))
        label->SetText(text);
}

} // namespace

CTutorialWidget::CTutorialWidget()
{
    m_OnHidden.Subscribe(this, [this](CLayoutWidget*) { OnHidden(); });
    // Showing the overlay with no tutorial, or with a finished one, hides it again at once.
    m_OnShown.Subscribe(this,
                        [this](CLayoutWidget*)
                        {
                            const CTutorial* tutorial = CCurrentTutorial::Get();
                            if (!tutorial || tutorial->IsComplete())
                                Hide(false);
                        });
    CGameEvents::Instance().TutorialStepUpdated.Subscribe(this,
                                                          [this](const CTutorialStep& step)
                                                          {
                                                              // The hub reports updates of whichever step was fed,
                                                              // so the id is compared and only the step on display
                                                              // causes a new arrangement.
                                                              if (m_Step && m_Step->GetId() == step.GetId())
                                                                  ArrangeStep();
                                                          });
}

CTutorialWidget::~CTutorialWidget()
{
    // The handlers capture this, so they must leave the hub and the widget's own events before the
    // object is gone.
    m_OnHidden.Unsubscribe(this);
    m_OnShown.Unsubscribe(this);
    CGameEvents::Instance().UnsubscribeAll(this);
}

vx::misc::CPtr<vx::gui::CWidget> CTutorialWidget::MakeOverlay(const vx::core::CVector2& windowSize)
{
    const vx::misc::CPtr<CTutorialWidget> tutorial = new CTutorialWidget();
    tutorial->LoadFromTemplate(s_Template);
    tutorial->SetSize(windowSize.X, windowSize.Y);
    // The hint's arrangement lays out the overlay's own box, which would shrink it to the hint window.
    if (const LayoutBoxPtr box = tutorial->GetLayoutBox())
        box->m_MinSize = windowSize;
    tutorial->m_Layer = UINT32_MAX;
    return tutorial;
}

CTutorialWidget* CTutorialWidget::OverlayOf(const vx::gui::CBaseWidget& window)
{
    // Looks at direct children only and returns the first overlay, or null when the window has
    // none.
    for (const vx::misc::CPtr<vx::gui::CWidget>& child : window.m_Children)
    {
        if (auto* tutorial = dynamic_cast<CTutorialWidget*>(child.Get()))
            return tutorial;
    }
    return nullptr;
}

void CTutorialWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    // The base call comes first because the lookups below search the children it loads. A part
    // that isn't found stays null, and ArrangeStep checks for that.
    CLayoutWidget::LoadFromXml(group, templates);
    group.ReadFloat(s_ArrowDistance, m_ArrowDistance);
    group.ReadFloat(s_WindowDistance, m_WindowDistance);
    group.ReadFloat(s_DefaultAngle, m_DefaultAngle);
    m_Window = FindDescendantAs<CLayoutWidget>(*this, s_Window);
    m_Arrow = FindDescendantAs<CLayoutWidget>(*this, s_Arrow);
    m_ArrowClip = FindDescendantAs<vx::gui::CClipWidget>(*this, s_ArrowClip);
    if (auto* background = FindDescendantAs<vx::gui::CImageWidget>(*this, s_Background))
        background->ClearFlags(FlagDisabled);
    SetFlags(FlagHidden);
    m_Step.reset();
}

void CTutorialWidget::OnUpdate()
{
    CLayoutWidget::OnUpdate();
    // The parent's id is the window id used to pick a step, so an overlay without a parent shows
    // nothing new.
    if (m_Parent)
        Refresh(m_Parent->GetId());
}

// Needs m_Step set; callers check it first. A step also ends when its conditions stop holding,
// without being complete. The IsComplete call may itself complete the step and raise
// TutorialStepCompleted.
bool CTutorialWidget::StepEnded() const
{
    return m_Step->IsComplete() || !m_Step->AreConditionsMet();
}

void CTutorialWidget::Refresh(vx::core::CSettingsKey windowId)
{
    // Returns after hiding, so a following step is looked up on a later update and not in the same
    // one.
    if (m_Step && IsShown() && StepEnded())
    {
        Hide(true);
        return;
    }
    const CTutorial* tutorial = CCurrentTutorial::Get();
    if (!tutorial)
        return;
    if (const CTutorial::StepPtr step = tutorial->GetActiveStep(vx::IdString(windowId.Text())))
        ShowStep(step);
}

void CTutorialWidget::ShowStep(const CTutorial::StepPtr& step)
{
    const CTutorial* tutorial = CCurrentTutorial::Get();
    if (!tutorial || tutorial->IsComplete())
        return;
    // One step at a time: while a step is held, the new one is not taken, even if the old has just
    // ended. It is offered again by a later Refresh.
    if (m_Step)
    {
        if (StepEnded())
            Hide(false);
        return;
    }
    m_Step = step;
    // Set both ways because the same overlay serves step after step; otherwise the darkening of
    // one would carry over to the next.
    if (const vx::misc::CPtr<vx::gui::CWidget> black = FindChild(s_Black, false))
    {
        if (step->IsDarken())
            black->ClearFlags(FlagHidden);
        else
            black->SetFlags(FlagHidden);
    }
    ClearFlags(FlagDisabled);
    // m_Step is already set by now, since ArrangeStep returns at once without it.
    Show(false);
    ArrangeStep();
    CGameEvents::Instance().TutorialHintShown.Raise();
}

void CTutorialWidget::ArrangeStep()
{
    if (!m_Step)
        return;
    const vx::core::CVector2& size = GetSize();
    const vx::core::CVector2 target = m_Step->GetTargetPoint();
    vx::core::CVector2 point = target;
    // For a gui step the anchor is a fraction of the overlay: size 1280 by 720, anchor 0.5, 0.5
    // and target 0, -100 give 640, 260. Other targets are scene coordinates and go through the
    // converter; without one they are used as they are.
    if (m_Step->IsGui())
        point = {target.X + m_Step->GetAnchor().X * size.X, target.Y + m_Step->GetAnchor().Y * size.Y};
    else if (m_ViewConvert)
        point = m_ViewConvert->SceneToScreen(target.X, target.Y);

    m_Layer = UINT32_MAX;
    if (m_Parent)
        m_Parent->OnChildLayerChanged(this);

    SHintGeometry geometry;
    geometry.m_Target = point;
    geometry.m_OverlaySize = size;
    geometry.m_WindowSize = m_Window ? m_Window->GetSize() : vx::core::CVector2{};
    geometry.m_AngleGiven = m_Step->IsAngleGiven();
    geometry.m_Angle = m_Step->GetAngle();
    geometry.m_NoArrow = m_Step->HasNoArrow();
    geometry.m_ArrowDistance = m_ArrowDistance;
    geometry.m_WindowDistance = m_WindowDistance;
    const SHintPlacement placement = PlaceHint(geometry);

    if (m_Arrow && m_ArrowClip)
    {
        if (m_Step->HasNoArrow())
        {
            m_Arrow->SetFlags(FlagHidden);
            m_ArrowClip->SetFlags(FlagHidden);
        }
        else
        {
            m_Arrow->SetOffset(placement.m_ArrowOffset.X, placement.m_ArrowOffset.Y);
            const float angle = placement.m_ArrowAngle + float(m_DefaultAngle * s_DegreesToRadians);
            vx::anim::CClip& clip = m_ArrowClip->m_Clip;
            // Rotating the objects of an absolute clip adds to their present turn, so only the
            // difference from the last applied angle is passed: going from 0.5 to 1.2 turns them
            // by 0.7, and arranging again at 1.2 turns them by 0. m_ArrowClipAngle must therefore
            // change together with the clip.
            if (clip.IsAbsolute())
                vx::anim::RotateObjects(clip.GetObjects(), angle - m_ArrowClipAngle, clip.m_Position);
            clip.m_Angle = angle;
            m_ArrowClipAngle = angle;
            m_Arrow->ClearFlags(FlagHidden);
            m_ArrowClip->ClearFlags(FlagHidden);
        }
    }
    if (m_Window)
    {
        // Anchor and offset are both set before the position is updated from them.
        m_Window->m_WidgetAnchor = placement.m_WindowAnchor;
        m_Window->SetOffset(placement.m_WindowOffset.X, placement.m_WindowOffset.Y);
        m_Window->UpdateAnchoredPosition();
    }
    if (m_LayoutBox)
        m_LayoutBox->Arrange();
    FillTexts();
}

void CTutorialWidget::FillTexts()
{
    const std::u16string title = m_Step->GetTitle();
    const std::u16string text = m_Step->GetText();
    SetLabel(*this, s_Header, title);
    // Without a title the text goes to the big label; with one, the title fills the header and the
    // text the small label. The unused labels get an empty string, which wipes what the previous
    // step wrote.
    SetLabel(*this, s_BigLabel, title.empty() ? text : std::u16string());
    SetLabel(*this, s_SmallLabel, title.empty() ? std::u16string() : text);
    if (auto* giver = FindDescendantAs<vx::gui::CImageWidget>(*this, s_Giver))
    {
        giver->SetImage(m_Step->GetGiver());
        giver->FitImage();
    }
}

void CTutorialWidget::OnHidden()
{
    ClearFlags(FlagDisabled);
    CGameEvents::Instance().TutorialHintHidden.Raise();
    // Letting go of the step is what allows ShowStep to accept another; while m_Step is set it
    // returns early.
    m_Step.reset();
}

void CTutorialWidget::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (!IsShown() || name != "pressed" || !sender)
    {
        CLayoutWidget::OnEvent(name, sender);
        return;
    }
    // The skip button finishes the whole tutorial, while any other pressed button finishes just
    // the step on display.
    if (sender->GetId().Equals(s_SkipButton))
    {
        if (CTutorial* tutorial = CCurrentTutorial::Get())
            tutorial->Complete();
        Hide(false);
        return;
    }
    if (!m_Step)
        return;
    // This path sets the flag directly, so TutorialStepCompleted is not raised for a step closed
    // by a button.
    m_Step->SetComplete();
    Hide(false);
}

bool CTutorialWidget::ClickRuleHolds() const
{
    return IsShown() && m_Step && m_Step->AreConditionsMet();
}

bool CTutorialWidget::CatchesClicks() const
{
    return ClickRuleHolds() && m_Step->CatchesClick();
}

// While the rule holds, each release is fed to the tutorial as a click record, whether or not the
// step catches clicks. Catching decides only the result: true without CLayoutWidget seeing the
// release. A hidden overlay returns false.
bool CTutorialWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    if (!ClickRuleHolds())
        return IsShown() && CLayoutWidget::OnMouseUp(point, button, modifiers, listener);
    // The step may end inside the feed; the record names the step shown at the release.
    const CTutorial::StepPtr step = m_Step;
    if (CTutorial* tutorial = CCurrentTutorial::Get())
    {
        CGameEvent click(CGameEvent::EventTypeTutorialClick);
        click.SetParam(s_StepId, step->GetId());
        tutorial->FeedAll(click);
    }
    return step->CatchesClick() || CLayoutWidget::OnMouseUp(point, button, modifiers, listener);
}

bool CTutorialWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    // The same pattern serves the handlers below: hidden gives false, a catching step gives true
    // before CLayoutWidget is asked, and otherwise the base decides. None of them feeds a click
    // record; OnMouseUp alone does, so one click counts once.
    return IsShown() && (CatchesClicks() || CLayoutWidget::OnMouseMove(point, modifiers, listener));
}

bool CTutorialWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return IsShown() && (CatchesClicks() || CLayoutWidget::OnMouseDown(point, button, modifiers, listener));
}

bool CTutorialWidget::OnDoubleClick(const Point& point, uint32_t modifiers, bool listener)
{
    return IsShown() && (CatchesClicks() || CLayoutWidget::OnDoubleClick(point, modifiers, listener));
}

bool CTutorialWidget::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    return IsShown() && (CatchesClicks() || CLayoutWidget::OnMouseWheel(point, notches, modifiers, listener));
}

bool CTutorialWidget::OnTap(const Point& point, bool listener)
{
    // A tap is caught like the mouse input but adds no count to the step's triggers.
    return IsShown() && (CatchesClicks() || CLayoutWidget::OnTap(point, listener));
}

} // namespace game
