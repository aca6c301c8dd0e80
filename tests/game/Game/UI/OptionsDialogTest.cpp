/*
 * Drives the options dialog with real layouts while the application, the host and the profile
 * folder are test doubles. The fixture builds a parent window and a profile with known settings,
 * then opens the dialog as the parent's modal; the tests move its sliders and checks or press its
 * buttons. Results are read from four places: the profile's settings, the audio group volumes, the
 * display modes recorded by the fake application, and the settings file on disk. Effects need
 * frames to finish, so a test that closes the dialog through its buttons or Escape runs frames
 * before it checks that the modal is gone.
 */
#include "Game/UI/OptionsDialog.h"

#include "Common/UI/DarkWidget.h"
#include "Common/UI/ScreenOpeners.h"
#include "Core/GameEvents.h"
#include "GameWidgetKinds.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "game/ShippedGui.h"
#include "../../Common/UI/UiFixture.h"
#include "game/FakeGameApplication.h"

#include "support/CallLog.h"
#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/SliderWidget.h"
#include "vx/sound/BaseAudioManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace game::test
{
namespace
{

using EVideoMode = CFakeGameApplication::SVideoMode;

// The options dialog of the main package's layouts over a parent built from a dialog layout (so that it has
// a darkening), on an application on fakes that records the display modes asked for, with the player
// "Player" of a profile manager on a folder of the test's own: music 70, sound 40, system cursors, windowed.
class OptionsDialog : public CUiFixture
{
protected:
    OptionsDialog()
    {
        // The layouts have to be on offer before LoadWindow below asks for one by name.
        EXPECT_EQ(OfferShippedGui(m_Gui), vx::res::ResOk);
        // The same size comes back in the leave test, where the display mode restored in a window
        // is expected as 2732 by 1536.
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        vx::test::TestCursors();
        // The manager writes below the temporary folder, which is where SettingsFile() looks.
        m_Profiles = std::make_unique<CProfileManager>(vx::CPathString(m_Dir.Path().u16string()));
        m_Profiles->SetCurrentProfile(m_Profiles->AddProfile(CProfile::Name(u"Player")));
        // Settings() goes through the current profile, so the player has to be added and made
        // current first.
        Settings().SetAll(70, 40, false);
        m_Profiles->RecordFullscreen(false);
        EXPECT_TRUE(m_Gui.LoadWindow(vx::IdString("game_menu_dialog"), m_Parent.Get()));
        m_Parent->Open();
    }
    ~OptionsDialog() override
    {
        // The window goes first, taking a dialog still open with it, while the profiles and the
        // factory are still there. The global factory pointer is cleared last, before the member
        // m_Gui is destroyed.
        m_Parent = nullptr;
        m_Profiles.reset();
        g_GuiFactory = nullptr;
    }

    // Needs a current profile: the pointer is followed without a check, so the test that sets none
    // must not call this.
    CUserSettings& Settings() { return m_Profiles->GetCurrentProfile()->GetUserSettings(); }

    // Opens the dialog and fetches it back as the parent's modal. The parent holds it, so the
    // reference is good only until the modal closes; a test that needs it longer takes a CPtr of
    // its own.
    COptionsDialog& Show(bool inLevel = false)
    {
        COptionsDialog::Show(*m_Parent, inLevel);
        auto* dialog = dynamic_cast<COptionsDialog*>(m_Parent->GetModal().Get());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // Frames of 10 ms for that long: the dialog's effects run out.
    void Run(int ms)
    {
        // A length that is no multiple of 10 is rounded up: 700 gives 70 frames, 25 would give
        // three.
        for (int t = 0; t < ms; t += 10)
            Frame(*m_Parent, 10);
    }

    // Plays a player's move of the slider. The value is set before the change is raised, so
    // whoever hears the change reads the new value.
    static void Slide(vx::gui::CSliderWidget& slider, float value)
    {
        slider.SetValue(value);
        slider.RaiseChanged();
    }

    std::filesystem::path SettingsFile() const { return m_Dir.Path() / "settings.xml"; }

    // Declared before m_App, whose initialiser uses it: members are built in the order of their
    // declaration.
    vx::test::CCallLog m_Calls;
    CFakeGameApplication m_App{PrepareFakeApplication(m_Calls)};
    vx::test::CResourceManagerScope m_Resources;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    // Stands before m_Profiles so that the folder outlives the manager that works in it.
    vx::test::CTempDir m_Dir;
    std::unique_ptr<CProfileManager> m_Profiles;
    vx::misc::CPtr<CWindow> m_Parent = new CWindow();
};

// Opens the dialog on two sets of stored values and compares each widget with the profile. Volumes
// are stored from 0 to 100 and shown on a slider from 0 to 1, so 70 must appear as 0.7.
TEST_F(OptionsDialog, OpensCentredOverItsParentShowingTheCurrentSettings)
{
    struct SCase
    {
        uint16_t m_Music, m_Sound;
        bool m_Cursors, m_Fullscreen;
        float m_MusicValue, m_SoundValue;
    };
    // The second case differs from the first in all four settings and takes both volumes to their
    // ends, so a value left over from the first opening would be noticed.
    for (const SCase& c : {SCase{70, 40, false, false, 0.7f, 0.4f}, SCase{0, 100, true, true, 0.0f, 1.0f}})
    {
        Settings().SetAll(c.m_Music, c.m_Sound, c.m_Cursors);
        m_Profiles->RecordFullscreen(c.m_Fullscreen);
        const COptionsDialog& dialog = Show();
        ASSERT_TRUE(dialog.m_MusicSlider && dialog.m_SoundSlider && dialog.m_FullscreenCheck && dialog.m_CursorCheck);
        EXPECT_FLOAT_EQ(dialog.m_MusicSlider->GetValue(), c.m_MusicValue) << c.m_Music;
        EXPECT_FLOAT_EQ(dialog.m_SoundSlider->GetValue(), c.m_SoundValue) << c.m_Sound;
        EXPECT_EQ(dialog.m_CursorCheck->IsChecked(), c.m_Cursors);
        EXPECT_EQ(dialog.m_FullscreenCheck->IsChecked(), c.m_Fullscreen);
        const vx::core::CVector2 outer = m_Parent->GetSize(), inner = dialog.GetSize();
        // Half of what the parent has over the dialog on each axis: a parent 1000 wide and a
        // dialog 400 wide would give an X of 300.
        EXPECT_EQ(dialog.GetPosition(), (vx::core::CVector2{(outer.X - inner.X) * 0.5f, (outer.Y - inner.Y) * 0.5f}));
        EXPECT_TRUE(m_App.m_VideoModes.empty()) << "opening switches nothing";
    }
}

enum class ELeave
{
    Ok,
    Close,
    Escape,
};

// One way of leaving the dialog. The fields after m_Leave are what must hold afterwards, not what
// is set up; m_Saved tells whether leaving must have written the settings file.
struct SLeaveCase
{
    const char* m_Name;
    bool m_Change; // the music slider to 0.555, the sound to 0.2, both checks ticked
    ELeave m_Leave;
    uint16_t m_Music, m_Sound;
    bool m_Cursors;
    bool m_Fullscreen;
    bool m_Saved;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const SLeaveCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class OptionsDialogLeave : public OptionsDialog, public testing::WithParamInterface<SLeaveCase>
{
};

// Each change is heard and seen at once; "ok" keeps and writes them, "close" and Escape bring back what was
// found at the opening, the display mode switched again even when it did not change, and write nothing.
TEST_P(OptionsDialogLeave, ChangesApplyAtOnceAndOnlyOkKeepsAndWritesThem)
{
    const SLeaveCase& c = GetParam();
    COptionsDialog& dialog = Show();
    // The show effect is let out before the first input.
    Run(700);
    ASSERT_TRUE(dialog.m_MusicSlider && dialog.m_SoundSlider && dialog.m_FullscreenCheck && dialog.m_CursorCheck);
    // Setting up the profile may already have written the file, so the check at the end compares
    // with this state rather than expecting no file.
    const bool savedBefore = std::filesystem::exists(SettingsFile());
    if (c.m_Change)
    {
        Slide(*dialog.m_MusicSlider, 0.555f);
        Slide(*dialog.m_SoundSlider, 0.2f);
        dialog.m_CursorCheck->SetChecked(true, true);
        dialog.m_FullscreenCheck->SetChecked(true, true);
        // The fraction is cut off, not rounded: 0.555 is 55.5 of 100 and is stored as 55.
        EXPECT_EQ(Settings().GetMusicVolume(), 55);
        EXPECT_EQ(Settings().GetSoundVolume(), 20);
        // The audio groups work on the scale from 0 to 100, like the settings and unlike the
        // sliders.
        EXPECT_FLOAT_EQ(g_AudioManager->GetGroupVolume(vx::IdString("music")), 55.0f);
        EXPECT_FLOAT_EQ(g_AudioManager->GetGroupVolume(vx::IdString("sound")), 20.0f);
        EXPECT_TRUE(Settings().GetCustomCursors());
        ASSERT_FALSE(m_App.m_VideoModes.empty());
        EXPECT_TRUE(m_App.m_VideoModes.back().m_Fullscreen);
    }
    // Forgets the switch made by ticking the check, so that the list below holds only what leaving
    // asks for.
    m_App.m_VideoModes.clear();

    // Keeps the dialog alive through its closing, when the parent lets go of it.
    const vx::misc::CPtr<COptionsDialog> held(&dialog);
    // The key goes to the parent, which has to hand it on to its modal and report it as handled.
    if (c.m_Leave == ELeave::Escape)
        EXPECT_TRUE(m_Parent->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    else
        dialog.GetWidget<vx::gui::CButtonWidget>(vx::IdString(c.m_Leave == ELeave::Ok ? "ok" : "close"))->Press();
    Run(700);
    EXPECT_EQ(m_Parent->GetModal().Get(), nullptr) << "closed with its effect";

    EXPECT_EQ(Settings().GetMusicVolume(), c.m_Music);
    EXPECT_EQ(Settings().GetSoundVolume(), c.m_Sound);
    EXPECT_FLOAT_EQ(g_AudioManager->GetGroupVolume(vx::IdString("music")), static_cast<float>(c.m_Music));
    EXPECT_EQ(Settings().GetCustomCursors(), c.m_Cursors);
    EXPECT_EQ(m_Profiles->IsFullscreen(), c.m_Fullscreen);
    // "ok" has nothing to switch, as the mode was applied when the check was ticked. The other
    // ways ask for exactly one mode, the windowed one, and do so in "close_unchanged" as well.
    if (c.m_Leave == ELeave::Ok)
        EXPECT_TRUE(m_App.m_VideoModes.empty());
    else
        EXPECT_EQ(m_App.m_VideoModes, (std::vector<EVideoMode>{{false, false, 2732, 1536}}));
    // With m_Saved the file must exist whatever was there before; without it, leaving must not
    // have created one.
    EXPECT_EQ(std::filesystem::exists(SettingsFile()), savedBefore || c.m_Saved);
    if (c.m_Saved)
    {
        const std::string text = vx::test::ReadTextFile(SettingsFile());
        EXPECT_NE(text.find("music_volume=\"55\""), std::string::npos) << text;
        EXPECT_NE(text.find("custom_cursors=\"true\""), std::string::npos) << text;
    }
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// "close_unchanged" touches no widget and still expects the display mode to be asked for again.
INSTANTIATE_TEST_SUITE_P(
    Leaves, OptionsDialogLeave,
    testing::Values(SLeaveCase{"ok", true, ELeave::Ok, 55, 20, true, true, true},
                    SLeaveCase{"close", true, ELeave::Close, 70, 40, false, false, false},
                    SLeaveCase{"escape", true, ELeave::Escape, 70, 40, false, false, false},
                    SLeaveCase{"close_unchanged", false, ELeave::Close, 70, 40, false, false, false}),
    [](const auto& info) { return std::string(info.param.m_Name); });

// A display-mode change made elsewhere has switched the display already: the check follows it alone.
TEST_F(OptionsDialog, TheFullscreenCheckFollowsADisplayModeChangeMadeElsewhere)
{
    {
        // The block ends the test's own hold on the dialog, so that nothing here keeps it alive
        // when the event is raised a second time.
        const vx::misc::CPtr<COptionsDialog> dialog(&Show());
        ASSERT_NE(dialog->m_FullscreenCheck, nullptr);
        m_Profiles->RecordFullscreen(true);
        CGameEvents::Instance().FullscreenChanged.Raise(true);
        EXPECT_TRUE(dialog->m_FullscreenCheck->IsChecked());
        // Moving the check in answer to the event must not count as a click on it, or the display
        // would be switched a second time.
        EXPECT_TRUE(m_App.m_VideoModes.empty());
        m_Parent->CloseModal();
    }
    // Gone, it hears nothing more.
    CGameEvents::Instance().FullscreenChanged.Raise(false);
}

// Over the in-game menu the dialog leaves the menu bright; elsewhere it darkens its parent as its layout says.
TEST_F(OptionsDialog, DarkensItsParentUnlessOpenedOverTheInGameMenu)
{
    // The alpha is read through this widget, which the parent has because it was loaded from a
    // dialog layout.
    ASSERT_NE(m_Parent->m_DarkWidget, nullptr);
    for (const bool inLevel : {true, false})
    {
        Show(inLevel);
        EXPECT_EQ(m_Parent->m_DarkWidget->m_DarkColor.a, inLevel ? 0 : CWindow::DimAlpha) << inLevel;
        m_Parent->CloseModal();
    }
}

TEST_F(OptionsDialog, CreditsOpenOverTheDialogThroughTheScreensSeam)
{
    // Static so that the lambda can reach it without a capture.
    static vx::gui::CWindow* s_Parent = nullptr;
    CScreenOpeners::Install(CScreenOpeners::EScreen::Credits,
                            [](vx::gui::CWindow& parent, int) { s_Parent = &parent; });
    COptionsDialog& dialog = Show();
    dialog.GetWidget<vx::gui::CButtonWidget>(vx::IdString("credits"))->Press();
    // The opener is installed globally and would otherwise stay in place for the tests that
    // follow.
    CScreenOpeners::Install(CScreenOpeners::EScreen::Credits, nullptr);
    EXPECT_EQ(s_Parent, &dialog);
}

// Without a player there is nothing to show or change: the defaults show and the sliders move nothing.
TEST_F(OptionsDialog, WithoutACurrentProfileItShowsTheDefaultsAndChangesNothing)
{
    m_Profiles->SetCurrentProfile(nullptr);
    // The capture has to be running before the dialog opens, since the message is logged during
    // the opening.
    vx::test::CLogCapture log;
    COptionsDialog& dialog = Show();
    EXPECT_EQ(log.CountContaining("without a current profile"), 1u);
    ASSERT_NE(dialog.m_MusicSlider, nullptr);
    EXPECT_FLOAT_EQ(dialog.m_MusicSlider->GetValue(), CUserSettings::DefaultVolume * 0.01f);
    // Read after the opening and before the slide, so the comparison below shows the effect of the
    // slider and of "ok" alone.
    const float music = g_AudioManager->GetGroupVolume(vx::IdString("music"));
    Slide(*dialog.m_MusicSlider, 0.1f);
    // "ok" must still close the dialog although there is no profile to keep the settings in.
    dialog.GetWidget<vx::gui::CButtonWidget>(vx::IdString("ok"))->Press();
    Run(700);
    EXPECT_FLOAT_EQ(g_AudioManager->GetGroupVolume(vx::IdString("music")), music);
    EXPECT_EQ(m_Parent->GetModal().Get(), nullptr);
}

} // namespace
} // namespace game::test
