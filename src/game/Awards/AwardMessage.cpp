/*
 * Shows an award as a pop-up that slides in, waits and slides out by itself. ShowIn creates it,
 * hands it to the window and calls Appear; the end of that effect starts the hold, the end of the
 * hold calls Hide, and the end of the leaving effect calls Closed, which tells the window. A click
 * takes the same way out early and also opens the awards window.
 */
#include "Awards/AwardMessage.h"

#include "Awards/Awards.h"
#include "Awards/AwardsPlayer.h"
#include "Awards/AwardsWindow.h"
#include "Common/UI/ActionEffect.h"
#include "Common/UI/Easing.h"
#include "Common/UI/Window.h"

#include "qe/actions/DelayAction.h"
#include "vx/core/TimeSystem.h"
#include "vx/gui/GuiHost.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <utility>

namespace game
{
namespace
{

const vx::IdString s_NameId("name");
const vx::IdString s_DescriptionId("desc");
const vx::IdString s_ImageId("image");
const vx::core::TimeGroupName s_HoldGroup("game");
constexpr float s_TopMargin = 30.0f;

} // namespace

const vx::IdString CAwardMessage::TemplateId("award_message");

CAwardMessage::CAwardMessage(const CAward& award, ClosedCallback onClosed)
    : m_Award(award), m_OnClosed(std::move(onClosed))
{
}

vx::misc::CPtr<CAwardMessage> CAwardMessage::Create(const CAward& award, ClosedCallback onClosed)
{
    const vx::misc::CPtr<CAwardMessage> message(new CAwardMessage(award, std::move(onClosed)));
    // A missing template is logged and the building goes on, so each part below is tested before
    // use.
    if (!message->LoadFromTemplate(TemplateId))
        VX_LOG("gui", vx::misc::LogError, "The award pop-up's template '%s' is missing", TemplateId.CStr());
    auto* name = dynamic_cast<vx::gui::CLabelWidget*>(message->FindChild(s_NameId, true).Get());
    VX_ASSERT_MSG(name, u"name");
    if (name)
        name->SetText(award.GetName());
    auto* description = dynamic_cast<vx::gui::CLabelWidget*>(message->FindChild(s_DescriptionId, true).Get());
    VX_ASSERT_MSG(description, u"desc");
    if (description)
        description->SetText(award.GetDescription());
    auto* image = dynamic_cast<vx::gui::CImageWidget*>(message->FindChild(s_ImageId, true).Get());
    VX_ASSERT_MSG(image, u"image");
    if (image)
        image->SetImage(vx::IdString(award.m_Widget));
    // Hidden until it appears.
    message->SetFlags(FlagHidden);
    return message;
}

bool CAwardMessage::ShowIn(CWindow& window, const CAward& award)
{
    // A window has room for one pop-up; false tells the caller that this award was not shown.
    if (window.m_AwardMessage)
        return false;
    // The callback holds the window by reference, so the window must still exist when the pop-up
    // closes.
    const vx::misc::CPtr<CAwardMessage> message =
        Create(award, [&window](CAwardMessage& closed) { window.OnAwardMessageClosed(closed); });
    if (!window.ShowAwardMessage(message))
        return false;
    // Started last, since the slide is worked out from the pop-up's position, which SetParent
    // changes.
    message->Appear(false);
    return true;
}

// A pop-up at Y 30 that is 100 high begins 130 units higher, at -100, with its lower edge at 0.
// Hide plays the same effect in reverse.
vx::misc::CPtr<CBaseGUIEffect> CAwardMessage::MakeAppearEffect() const
{
    const vx::misc::CPtr<CActionEffect> effect(new CActionEffect());
    effect->m_Duration = static_cast<float>(AppearTime);
    effect->m_Easing = EaseInOutQuint;
    effect->m_AlphaFrom = 0.0f;
    effect->m_AlphaTo = 1.0f;
    // From just above the screen's top edge down to its place.
    effect->m_MoveFrom = {0.0f, -(GetPosition().Y + GetSize().Y)};
    effect->m_MoveTo = {0.0f, 0.0f};
    return vx::misc::CPtr<CBaseGUIEffect>(effect.Get());
}

void CAwardMessage::Appear(bool instant)
{
    // Set before the effect ends, so that a Hide during the slide-in already takes effect.
    m_Shown = true;
    if (instant)
    {
        RunEffect(nullptr, false);
        return;
    }
    const vx::misc::CPtr<CBaseGUIEffect> effect = MakeAppearEffect();
    effect->m_OnFinished = [this] { OnAppeared(); };
    RunEffect(effect, false);
}

void CAwardMessage::OnAppeared()
{
    m_Shown = true;
    vx::core::CTimeGroup* hold = vx::core::CTimeSystem::Instance().FindGroup(s_HoldGroup);
    VX_ASSERT_MSG(hold, u"game");
    // OnHoldDone gets this pointer back as its data. Hide cancels the action, so a hold that is
    // cut short does not ask for hiding again.
    m_ActionRunner.Run(new qe::actions::CDelayAction(static_cast<uint32_t>(HoldTime), hold), OnHoldDone, this, true);
}

void CAwardMessage::OnHoldDone(void* data, const vx::misc::CPtr<qe::actions::CAction>& /*action*/)
{
    static_cast<CAwardMessage*>(data)->Hide(false);
}

void CAwardMessage::Hide(bool instant)
{
    if (instant)
    {
        m_Shown = false;
        m_ActionRunner.CancelAll();
        for (const vx::misc::CPtr<vx::gui::CEffect>& running : m_Effects)
            running->Finish();
        Closed();
        return;
    }
    // A pop-up that is already leaving is left alone, so a second click does not start the effect
    // over.
    if (!m_Shown)
        return;
    m_Shown = false;
    m_ActionRunner.CancelAll();
    const vx::misc::CPtr<CBaseGUIEffect> effect = MakeAppearEffect();
    effect->Reverse();
    effect->m_OnFinished = [this] { Closed(); };
    RunEffect(effect, true);
}

// The callback is taken out before it is called, so it runs at most once, even if both a finished
// effect and an instant Hide lead here.
void CAwardMessage::Closed()
{
    // The callback may drop the last reference to the pop-up.
    const vx::misc::CPtr<CAwardMessage> self(this);
    if (const ClosedCallback onClosed = std::exchange(m_OnClosed, nullptr))
        onClosed(*this);
}

void CAwardMessage::SetParent(vx::gui::CBaseWidget* parent)
{
    CLayoutWidget::SetParent(parent);
    if (!parent)
        return;
    m_ParentAnchor = {0.5f, 0.0f};
    m_WidgetAnchor = {0.5f, 0.0f};
    // Takes the parent's own place on the screen out of the margin: for a parent at Y 200 the
    // offset is -170, which puts the pop-up at 30.
    m_Offset = {0.0f, s_TopMargin - parent->GetAbsolutePosition(true).Y};
    UpdateAnchoredPosition();
}

bool CAwardMessage::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    CLayoutWidget::OnMouseUp(point, button, modifiers, listener);
    // A call made as a listener gets the base handling only and neither hides the pop-up nor opens
    // anything.
    if (listener)
        return false;
    // The window may drop the pop-up while the awards window opens.
    const vx::misc::CPtr<CAwardMessage> self(this);
    Hide(false);
    vx::gui::IGuiHost* host = vx::gui::GetGuiHost();
    const vx::misc::CPtr<vx::gui::CWindow> top = host ? host->GetTopWindow() : vx::misc::CPtr<vx::gui::CWindow>();
    // m_Award is the pop-up's own copy, still valid here because self holds the pop-up.
    if (top)
        CAwardsWindow::OpenAtAward(*top, m_Award);
    if (CAwards* awards = CurrentAwards())
        awards->ClearWaiting();
    return true;
}

} // namespace game
