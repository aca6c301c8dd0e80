/*
 * Runs the options dialog as live editing over a snapshot. The constructor copies the current
 * volumes, cursor switch and display mode into the m_Initial fields, then Setup loads the layout
 * and fills the controls from the live values. OnEvent writes a changed control straight to the
 * profile's settings or, for the display mode, to the profile manager. Pressing "ok" saves what is
 * already applied, while Dismiss writes the snapshot back. The settings are looked up anew in each
 * method, since there may be no current profile.
 */
#include "Game/UI/OptionsDialog.h"

#include "Common/UI/ScreenOpeners.h"
#include "Core/GameEvents.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"
#include "profiles/UserSettings.h"

#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/gui/SliderWidget.h"
#include "vx/misc/Log.h"

#include <algorithm>

namespace game
{
namespace
{

const vx::IdString s_MusicSliderId("music_volume_slider");
const vx::IdString s_SoundSliderId("sound_volume_slider");
const vx::IdString s_FullscreenCheckId("check_fullscreen");
const vx::IdString s_CursorCheckId("check_cursor");
const vx::IdString s_OkId("ok");
const vx::IdString s_CloseId("close");
const vx::IdString s_CreditsId("credits");

// The current profile's settings; null without a current profile.
CUserSettings* CurrentSettings()
{
    CProfile* profile = CProfileManager::Instance().GetCurrentProfile();
    return profile ? &profile->GetUserSettings() : nullptr;
}

// Maps a stored volume to the slider's range: 75 gives 0.75, and a stored value above 100 is held
// at 1.
float SliderValue(uint16_t volume)
{
    return std::clamp(static_cast<float>(volume) * 0.01f, 0.0f, 1.0f);
}

// The slider's 0 .. 1 as a volume of 0 .. 100, truncated.
uint16_t SliderVolume(const vx::gui::CSliderWidget& slider)
{
    // The clamp comes before the cast because converting a negative float to an unsigned type is
    // undefined. A slider at 0.758 gives 75.
    return static_cast<uint16_t>(std::clamp(slider.GetValue(), 0.0f, 1.0f) * 100.0f);
}

bool IsSender(const vx::gui::CWidget* sender, const vx::IdString& id)
{
    return sender && sender->GetId().Equals(id);
}

} // namespace

const vx::IdString COptionsDialog::LayoutId("options_dialog");

void COptionsDialog::Show(vx::gui::CWindow& parent, bool inLevel)
{
    const vx::misc::CPtr<COptionsDialog> dialog = new COptionsDialog(inLevel);
    dialog->CenterWidget(*dialog, parent);
    parent.ShowModal(dialog);
}

COptionsDialog::COptionsDialog(bool inLevel) : m_InLevel(inLevel)
{
    // What "close" and Escape bring back, whatever a reload of the layout shows meanwhile.
    if (const CUserSettings* settings = CurrentSettings())
    {
        // The snapshot is taken in the constructor and not in Setup, because Setup runs again on a
        // reload, when the settings may already hold the player's changes.
        m_InitialCustomCursors = settings->GetCustomCursors();
        m_InitialMusicVolume = settings->GetMusicVolume();
        m_InitialSoundVolume = settings->GetSoundVolume();
    }
    else
    {
        VX_LOG("game", vx::misc::LogWarning,
               "The options dialog opens without a current profile: volumes and cursors stay as they are");
        // Without a profile these defaults are what the sliders show; the custom-cursor flag keeps
        // its initial false.
        m_InitialMusicVolume = CUserSettings::DefaultVolume;
        m_InitialSoundVolume = CUserSettings::DefaultVolume;
    }
    m_InitialFullscreen = CProfileManager::Instance().IsFullscreen();
    // Must come last: without a profile Setup reads the m_Initial values set above.
    Setup();
}

void COptionsDialog::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The options dialog's layout '%s' is missing", LayoutId.CStr());
    // A control the layout lacks leaves a null pointer here, so the uses of these four members
    // test them first. A reload looks them up again.
    m_MusicSlider = GetWidget<vx::gui::CSliderWidget>(s_MusicSliderId);
    m_SoundSlider = GetWidget<vx::gui::CSliderWidget>(s_SoundSliderId);
    m_FullscreenCheck = GetWidget<vx::gui::CCheckboxWidget>(s_FullscreenCheckId);
    m_CursorCheck = GetWidget<vx::gui::CCheckboxWidget>(s_CursorCheckId);

    // The live settings go into the controls, not the snapshot, so a reload in mid-edit keeps
    // showing what is in effect.
    const CUserSettings* settings = CurrentSettings();
    if (m_MusicSlider)
        m_MusicSlider->SetValue(SliderValue(settings ? settings->GetMusicVolume() : m_InitialMusicVolume));
    if (m_SoundSlider)
        m_SoundSlider->SetValue(SliderValue(settings ? settings->GetSoundVolume() : m_InitialSoundVolume));
    if (m_FullscreenCheck)
        m_FullscreenCheck->SetChecked(CProfileManager::Instance().IsFullscreen(), false);
    if (m_CursorCheck)
        m_CursorCheck->SetChecked(settings ? settings->GetCustomCursors() : m_InitialCustomCursors, false);

    // The application has switched the mode and recorded the flag before it tells: the check only
    // follows, so that no second mode switch starts from inside the report of the first.
    CGameEvents::Instance().FullscreenChanged.Subscribe(this, [this](bool on) {
        if (m_FullscreenCheck)
            m_FullscreenCheck->SetChecked(on, false);
    });
}

void COptionsDialog::Open()
{
    // Set ahead of the base call, which opens the window.
    if (m_InLevel)
        m_DarkenParent = false;
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void COptionsDialog::Dismiss()
{
    // Puts the snapshot back without calling Save. The settings are fetched again after the mode
    // switch, so no pointer to them is held across SetFullscreen.
    if (CUserSettings* settings = CurrentSettings())
        settings->SetCustomCursors(m_InitialCustomCursors);
    CProfileManager::Instance().SetFullscreen(m_InitialFullscreen);
    if (CUserSettings* settings = CurrentSettings())
    {
        settings->SetSoundVolume(m_InitialSoundVolume);
        settings->SetMusicVolume(m_InitialMusicVolume);
    }
    CloseWithEffect(FinishedCallback{});
}

void COptionsDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // Null without a current profile. The buttons and the full-screen check still work then, while
    // the cursor check and the sliders change nothing.
    CUserSettings* settings = CurrentSettings();
    if (name == vx::gui::CPushBehaviour::EventPressed)
    {
        if (IsSender(sender, s_OkId))
        {
            // The new values are already in the settings, so "ok" just stores them; without a
            // profile it simply closes the dialog.
            if (settings)
                settings->Save();
            CloseWithEffect(FinishedCallback{});
        }
        else if (IsSender(sender, s_CreditsId))
            CScreenOpeners::Open(CScreenOpeners::EScreen::Credits, *this, 0);
        else if (IsSender(sender, s_CloseId))
            Dismiss();
    }
    else if (name == vx::gui::CCheckboxWidget::EventCheckChanged)
    {
        // Needs no settings, unlike the cursor check below: the display mode goes through the
        // profile manager.
        if (IsSender(sender, s_FullscreenCheckId) && m_FullscreenCheck)
            CProfileManager::Instance().SetFullscreen(m_FullscreenCheck->IsChecked());
        else if (IsSender(sender, s_CursorCheckId) && m_CursorCheck && settings)
            settings->SetCustomCursors(m_CursorCheck->IsChecked());
    }
    else if (name == vx::gui::CSliderWidget::EventValueChanged && settings)
    {
        if (IsSender(sender, s_MusicSliderId) && m_MusicSlider)
            settings->SetMusicVolume(SliderVolume(*m_MusicSlider));
        else if (IsSender(sender, s_SoundSliderId) && m_SoundSlider)
            settings->SetSoundVolume(SliderVolume(*m_SoundSlider));
    }
}

} // namespace game
