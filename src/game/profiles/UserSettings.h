#pragma once

#include "profiles/LastSave.h"

#include "vx/misc/PathString.h"

#include <cstdint>

namespace game
{

// One profile's music volume, sound volume and cursor choice. The setters apply at once to the audio
// manager's groups and to the cursor manager; the values reach a file with the profile or through Save.
class CUserSettings
{
public:
    static constexpr uint16_t DefaultVolume = 70;
    static constexpr uint16_t MaxVolume = 100;

    // The user settings file lies directly in the user data folder; it is read, but nothing is applied.
    explicit CUserSettings(const vx::CPathString& userDataFolder);
    CUserSettings(const CUserSettings&) = delete;
    CUserSettings& operator=(const CUserSettings&) = delete;

    // Volumes 0 to 100 (above: 100). Music is the group "music", sound the groups "sound" and "other".
    void SetMusicVolume(uint16_t volume);
    void SetSoundVolume(uint16_t volume);
    // True: the game's own cursor images; false: the system cursors.
    void SetCustomCursors(bool on);
    // The three setters in turn.
    void SetAll(uint16_t musicVolume, uint16_t soundVolume, bool customCursors);

    uint16_t GetMusicVolume() const { return m_MusicVolume; }
    uint16_t GetSoundVolume() const { return m_SoundVolume; }
    bool GetCustomCursors() const { return m_CustomCursors; }

    // Reads the file; the profile's own values rule, so none is taken.
    void Load();
    // Writes the file, then the profile manager's settings.
    void Save();

private:
    vx::CPathString FilePath() const;

    vx::CPathString m_Folder;
    uint16_t m_MusicVolume = DefaultVolume;
    uint16_t m_SoundVolume = DefaultVolume;
    bool m_CustomCursors = false;
    CLastSave m_LastSave;
};

} // namespace game
