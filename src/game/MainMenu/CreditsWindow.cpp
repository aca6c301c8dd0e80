/*
 * Rolls a credits clip in a modal window and keeps a clock of its own beside it, so that a button
 * can jump to the next marked time. Setup finds the clip and its timing object, OnUpdate adds the
 * passed game time to m_Elapsed, and a jump sets clip and clock to the same mark to keep them
 * together.
 */
#include "MainMenu/CreditsWindow.h"

#include "Misc/ClipEdits.h"

#include "vx/anim/Clip.h"
#include "vx/anim/ClipObject.h"
#include "vx/core/TimeSystem.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>

namespace game
{
namespace
{

const vx::IdString s_CreditsId("credits");
const vx::IdString s_TimingId("credits_timing");
const vx::IdString s_CloseId("close_button");
const vx::IdString s_NextId("next_button");

} // namespace

const vx::IdString CCreditsWindow::LayoutId("credits_window");

CCreditsWindow::CCreditsWindow() : m_LastFrameTime(vx::core::CTimeSystem::Instance().GetGameTime()) {}

vx::misc::CPtr<CCreditsWindow> CCreditsWindow::Open(vx::gui::CWindow& parent)
{
    const vx::misc::CPtr<CCreditsWindow> window(new CCreditsWindow());
    window->Setup();
    parent.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(window.Get()));
    // The size comes from the layout and the parent from ShowModal, so centring comes last.
    window->CenterInParent();
    return window;
}

void CCreditsWindow::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CCreditsWindow::Dismiss()
{
    CloseWithEffect(vx::misc::CPtr<CBaseGUIEffect>());
}

void CCreditsWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The credits window's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();
    m_CreditsClip = GetWidget<vx::gui::CClipWidget>(s_CreditsId);
    VX_ASSERT_MSG(m_CreditsClip, u"m_CreditsClip");
    // Points into the clip widget's own clip, so it is of use only as long as that widget lives.
    m_Timing = m_CreditsClip ? m_CreditsClip->m_Clip.FindObject(s_TimingId) : nullptr;
    if (m_CreditsClip && !m_Timing)
        VX_LOG("game", vx::misc::LogWarning, "The credits clip '%s' has no object '%s'; they cannot skip ahead",
               m_CreditsClip->m_Clip.GetId().CStr(), s_TimingId.CStr());
}

void CCreditsWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    if (sender->GetId().Equals(s_CloseId))
        Dismiss();
    else if (sender->GetId().Equals(s_NextId))
        SkipToNextMark();
}

void CCreditsWindow::OnUpdate()
{
    CWindow::OnUpdate();
    // The frames that passed while the window was disabled (its show effect) count too: the clip ran on.
    const int64_t now = vx::core::CTimeSystem::Instance().GetGameTime();
    // A game clock that went back adds nothing, and a huge gap is limited to what 32 bits hold.
    m_Elapsed += static_cast<int32_t>(std::clamp<int64_t>(now - m_LastFrameTime, 0, INT32_MAX));
    m_LastFrameTime = now;
}

// With marks at 0, 8000 and 20000, a clock at 9500 jumps to 20000; at 25000 no mark follows and it
// returns to 0.
void CCreditsWindow::SkipToNextMark()
{
    if (!m_Timing)
    {
        // Told once per window, not on each press.
        if (!m_NoTimingTold)
            VX_LOG("game", vx::misc::LogWarning, "The credits have no section marks; \"next\" does nothing");
        m_NoTimingTold = true;
        return;
    }
    // Past the last mark the credits start over.
    MoveTo(FindNextTimeMark(*m_Timing, m_Elapsed).value_or(0));
}

void CCreditsWindow::MoveTo(int32_t time)
{
    if (m_CreditsClip)
    {
        m_CreditsClip->m_Clip.SetTime(time);
        m_CreditsClip->m_Clip.Update();
    }
    m_Elapsed = time;
    // Restarts the measured interval; otherwise the next OnUpdate would add time from before the
    // jump to the mark.
    m_LastFrameTime = vx::core::CTimeSystem::Instance().GetGameTime();
}

} // namespace game
