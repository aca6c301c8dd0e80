/*
 * Holds the volumes and the cursor choice, and pushes each change to the audio or cursor manager
 * as it is stored. Save writes the values to the user settings file and then has the profile
 * manager save every profile.
 */
#include "profiles/UserSettings.h"

#include "profiles/ProfileManager.h"
#include "profiles/SettingsFile.h"

#include "vx/misc/Assert.h"
#include "vx/gui/CursorManager.h"
#include "vx/misc/String.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <string>

namespace game
{
namespace
{

constexpr const char* s_Element = "settings";

std::u16string WithSlashes(std::u16string text)
{
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return text;
}

// The groups that follow one volume slider.
void ApplyVolume(std::initializer_list<const char*> groups, uint16_t volume)
{
    VX_ASSERT(g_AudioManager != 0);
    // Without an audio manager the volume is still stored by the caller, but reaches no group
    // until a setter runs again.
    if (!g_AudioManager)
        return;
    // The volume is sent on its 0 to 100 scale: 70 goes out as 70.0, not 0.7.
    for (const char* group : groups)
        g_AudioManager->SetGroupVolume(vx::IdString(group), static_cast<float>(volume));
}

} // namespace

CUserSettings::CUserSettings(const vx::CPathString& userDataFolder)
    : m_Folder(WithSlashes(userDataFolder.Text()), userDataFolder.Location())
{
    Load();
}

void CUserSettings::SetMusicVolume(uint16_t volume)
{
    // The limited value is both stored and applied: 150 becomes 100.
    m_MusicVolume = std::min(volume, MaxVolume);
    ApplyVolume({"music"}, m_MusicVolume);
}

void CUserSettings::SetSoundVolume(uint16_t volume)
{
    m_SoundVolume = std::min(volume, MaxVolume);
    ApplyVolume({"sound", "other"}, m_SoundVolume);
}

void CUserSettings::SetCustomCursors(bool on)
{
    m_CustomCursors = on;
    vx::gui::CCursorManager::Instance().SetCustomCursors(on);
}

void CUserSettings::SetAll(uint16_t musicVolume, uint16_t soundVolume, bool customCursors)
{
    SetMusicVolume(musicVolume);
    SetSoundVolume(soundVolume);
    SetCustomCursors(customCursors);
}

void CUserSettings::Load()
{
    vx::core::CSettings settings;
    LoadSettingsFile(FilePath(), settings);
}

void CUserSettings::Save()
{
    SaveSettingsFile(FilePath(), s_Element,
                     {{"music_volume", std::to_string(m_MusicVolume)},
                      {"sound_volume", std::to_string(m_SoundVolume)},
                      {"custom_cursors", m_CustomCursors ? "true" : "false"}},
                     m_LastSave);
    // Comes last and reaches every profile, not just the owner of these settings; with no profiles
    // it writes nothing.
    CProfileManager::Instance().SaveSettings();
}

vx::CPathString CUserSettings::FilePath() const
{
    return m_Folder.Join(u"settings.xml");
}

} // namespace game
