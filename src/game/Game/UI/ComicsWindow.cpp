/*
 * Plays a comic clip in a modal window and keeps its own clock beside the clip's. Each update adds
 * the frame's time to m_Elapsed and compares it with the clip's duration, first to hide the skip
 * button, later to close. A skip moves the clip and m_Elapsed to the same mark, so the two stay in
 * step. m_SoundsPaused records a resume still owed, which either the timed close or the destructor
 * carries out.
 */
#include "Game/UI/ComicsWindow.h"

#include "Common/UI/Widget.h"
#include "Misc/ClipEdits.h"

#include "vx/anim/ClipObject.h"
#include "vx/core/TimeSystem.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Log.h"
#include "vx/sound/BaseAudioManager.h"

#include <optional>

namespace game
{

const vx::IdString CComicsWindow::LayoutId("comics_window");
const vx::IdString CComicsWindow::ClipId("comics");
const vx::IdString CComicsWindow::SkipButtonId("skip_button");
const vx::IdString CComicsWindow::TimingId("timing");

void CComicsWindow::Open(vx::gui::CWindow& parent)
{
    const vx::misc::CPtr<CComicsWindow> comics = new CComicsWindow();
    // A detached window has no size to centre in.
    const bool detached = (parent.m_Flags & FlagDetached) != 0;
    const vx::core::CVector2 outer = detached ? vx::core::CVector2{} : parent.GetSize();
    const vx::core::CVector2 inner = comics->GetSize();
    // A parent 1000 wide and a comic 800 wide give x = 100. For a detached parent the outer size
    // counts as 0, so x is -400.
    comics->SetPosition((outer.X - inner.X) / 2.0f, (outer.Y - inner.Y) / 2.0f);
    comics->PauseSounds(true);
    parent.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(comics.Get()));
}

CComicsWindow::CComicsWindow()
{
    Setup();
}

CComicsWindow::~CComicsWindow()
{
    // Escape, or a parent that goes first, takes the window away before it closes by itself.
    if (m_SoundsPaused)
        PauseSounds(false);
}

void CComicsWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The comics window's layout '%s' is missing", LayoutId.CStr());
    m_ComicsClip = GetWidget<vx::gui::CClipWidget>(ClipId);
    m_Timing = m_ComicsClip ? m_ComicsClip->m_Clip.FindObject(TimingId) : nullptr;
    if (m_ComicsClip && !m_Timing)
        VX_LOG("game", vx::misc::LogWarning, "The comic '%s' has no object '%s': the skip button only goes",
               m_ComicsClip->m_Clip.GetId().CStr(), TimingId.CStr());
    ArrangeWholeBox(*this);
}

void CComicsWindow::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CComicsWindow::OnUpdate()
{
    m_Elapsed += vx::core::CTimeSystem::Instance().GetLastFrameDelta();
    const int32_t duration = GetComicDuration();
    // With a duration of 30000 the button goes on the first frame past 30000 and the window closes
    // on the first past 32000. Without a comic the duration is -1, so the button goes at once and
    // the window closes when 2000 ms are counted.
    if (duration < m_Elapsed)
        HideSkipButton();
    if (duration + m_CloseDelay < m_Elapsed)
    {
        // This clears m_SoundsPaused, so the destructor does not resume the sounds a second time.
        PauseSounds(false);
        OnDisappearFinished();
        return;
    }
    CWindow::OnUpdate();
}

void CComicsWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender || !sender->GetId().Equals(SkipButtonId))
        return;
    SkipToNextStop();
    // The button goes even when no stop was found, so the player gets one press.
    HideSkipButton();
}

bool CComicsWindow::SkipToNextStop()
{
    const std::optional<int32_t> stop = m_Timing ? FindNextTimeMark(*m_Timing, m_Elapsed) : std::nullopt;
    if (!stop)
        return false;
    // m_Timing is set only when the comic was found, so the test of m_Timing above covers this
    // pointer too.
    vx::anim::CClip& clip = m_ComicsClip->m_Clip;
    clip.Stop();
    clip.SetTimeKeepState(*stop);
    clip.SetTime(*stop);
    clip.Play();
    // With stops at 4000 and 9000 and 5200 counted, the count becomes 9000 and the window closes
    // 3800 ms sooner.
    m_Elapsed = *stop;
    return true;
}

void CComicsWindow::HideSkipButton()
{
    if (vx::gui::CButtonWidget* const button = GetWidget<vx::gui::CButtonWidget>(SkipButtonId))
        button->SetFlags(FlagHidden | FlagDisabled);
}

int32_t CComicsWindow::GetComicDuration() const
{
    return m_ComicsClip ? m_ComicsClip->m_Clip.GetDuration() : -1;
}

void CComicsWindow::PauseSounds(bool pause)
{
    m_SoundsPaused = pause;
    if (g_AudioManager)
        g_AudioManager->PauseAll(pause);
}

} // namespace game
