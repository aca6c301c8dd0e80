/*
 * Tests the volume and fullscreen settings together with the audio manager, the files and the
 * application they act on. A setter stores its value and passes it straight to the audio groups,
 * which the tests read back through g_AudioManager. Save writes settings files, while a loaded
 * profile brings its own volumes and applies them.
 */
#include "game/profiles/ProfileFixture.h"

#include "profiles/UserSettings.h"

#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game
{
namespace
{

// Save is compared as whole text, so the declaration and its line break count too.
const std::string s_Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class UserSettingsTest : public test::ProfileFixture
{
protected:
    // Reads g_AudioManager without a check, so it must not be called while a test has set the
    // pointer to null.
    static float Group(const char* name) { return g_AudioManager->GetGroupVolume(vx::IdString(name)); }

    CUserSettings m_Settings{PathOf(m_UserData)};
};

TEST_F(UserSettingsTest, VolumesAreClampedAndReachTheirGroupsAtOnce)
{
    // 250 is cut to 100 before it is stored, so the getter and the group agree.
    m_Settings.SetMusicVolume(250);
    EXPECT_EQ(m_Settings.GetMusicVolume(), 100);
    EXPECT_EQ(Group("music"), 100.0f);

    m_Settings.SetSoundVolume(0);
    EXPECT_EQ(m_Settings.GetSoundVolume(), 0);
    EXPECT_EQ(Group("sound"), 0.0f);
    // The sound volume also drives the group "other"; the music group is left as it was.
    EXPECT_EQ(Group("other"), 0.0f);
    EXPECT_EQ(Group("music"), 100.0f);
}

TEST_F(UserSettingsTest, WithoutAnAudioManagerTheValueIsStillStored)
{
    vx::sound::CBaseAudioManager* const audio = g_AudioManager;
    g_AudioManager = nullptr;
    m_Settings.SetMusicVolume(40);
    // The manager is put back before the checks, because Group needs it.
    g_AudioManager = audio;

    EXPECT_EQ(m_Settings.GetMusicVolume(), 40);
    EXPECT_EQ(m_Log.CountAssertions("g_AudioManager != 0"), 1u);
    // The group is not at 40: a value stored without a manager is not sent on when the manager
    // returns.
    EXPECT_EQ(Group("music"), 100.0f);
}

TEST_F(UserSettingsTest, SaveWritesTheFileAndTheGameSettings)
{
    m_Manager.SetCurrentProfile(m_Manager.AddProfile(CProfile::Name(u"P")));
    m_Settings.Save();
    EXPECT_EQ(vx::test::ReadTextFile(m_UserData / "settings.xml"),
              s_Declaration +
                  "<settings music_volume=\"70\" sound_volume=\"70\" custom_cursors=\"false\" />\n");
    EXPECT_TRUE(std::filesystem::exists(Saves() / "settings.xml"));

    // What the file holds is not taken: the profile's own values rule.
    m_Settings.SetMusicVolume(20);
    CUserSettings reread(PathOf(m_UserData));
    EXPECT_EQ(reread.GetMusicVolume(), CUserSettings::DefaultVolume);
}

TEST_F(UserSettingsTest, ALoadedProfileAppliesItsVolumesWhateverTheFileHolds)
{
    // Puts a settings file in place first, so the load has other values it could wrongly pick up.
    m_Settings.Save();
    WriteProfile("vol30x40",
                 [](CProfileState& state)
                 {
                     state.m_MusicVol = 30u;
                     state.m_SoundVol = 40u;
                 });
    CProfile profile(PathOf(m_UserData));
    ASSERT_TRUE(profile.LoadFrom(PathOf(FolderOf("vol30x40"))));

    EXPECT_EQ(Group("music"), 30.0f);
    EXPECT_EQ(Group("sound"), 40.0f);
    EXPECT_EQ(Group("other"), 40.0f);
}

TEST_F(UserSettingsTest, FullscreenSwitchesTheVideoModeAtOnce)
{
    // Each call is recorded as a mode change of its own. Leaving fullscreen asks for a definite
    // size, while entering it passes 0 by 0.
    m_Manager.SetFullscreen(false);
    m_Manager.SetFullscreen(true);
    ASSERT_EQ(m_App.m_VideoModes.size(), 2u);
    EXPECT_EQ(m_App.m_VideoModes[0], (test::CFakeGameApplication::SVideoMode{false, false, 2732, 1536}));
    EXPECT_EQ(m_App.m_VideoModes[1], (test::CFakeGameApplication::SVideoMode{true, false, 0, 0}));
    EXPECT_TRUE(m_Manager.IsFullscreen());
}

} // namespace
} // namespace game
