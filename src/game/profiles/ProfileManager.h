#pragma once

#include "Awards/AwardsPlayer.h"
#include "profiles/LastSave.h"
#include "profiles/Profile.h"

#include "vx/misc/PathString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace game
{

// Every player profile: the folders of the save folder ("<user data>/saves") loaded at start-up, new
// profiles, the current one with its event subscriptions, and the game settings file "settings.xml" of the
// save folder. While it is the game's manager it is also the player the awards' windows ask. Main thread
// only.
class CProfileManager final : public IAwardsPlayer
{
public:
    static constexpr size_t MaxProfilesCount = 15;

    // The manager of the running game; a manager built explicitly stands in for it while it lives.
    static CProfileManager& Instance();

    // Creates the save folder when it is missing.
    explicit CProfileManager(const vx::CPathString& userDataFolder);
    ~CProfileManager();
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    // Loads the first 15 profile folders in name order, then the game settings. A folder that fails to
    // load is renamed "<uid>.prf.damaged-<k>" and m_ProfileDamaged set.
    void LoadProfiles();
    // A new profile with a uid in use nowhere, neither saved nor current; null at 15 profiles.
    CProfile* AddProfile(const CProfile::Name& name);
    // Deletes the profile and its files; the first remaining profile becomes current.
    void RemoveProfile(const CProfile* profile);
    // A profile of the list, or null for none; anything else is refused and changes nothing.
    void SetCurrentProfile(CProfile* profile);
    CProfile* GetCurrentProfile() const { return m_CurrentProfile; }
    // Null, after an assertion, for n past the list.
    CProfile* GetProfile(size_t n) const;
    size_t GetProfileCount() const { return m_Profiles.size(); }
    // The current profile's folder; empty, after an assertion, without one.
    vx::CPathString GetCurrentSavePath() const;
    // Saves every profile and writes the game settings file; nothing at all without profiles. A file whose
    // text is the one last written there is not written again.
    void SaveSettings();
    // Switches the display at once: full screen at the desktop size, or a 2732 x 1536 window. Not saved.
    void SetFullscreen(bool on);
    // The display mode the engine chose itself: the flag alone, no mode change.
    void RecordFullscreen(bool on) { m_Fullscreen = on; }
    bool IsFullscreen() const { return m_Fullscreen; }
    void SaveProfile(CProfile* profile);
    void DeleteProfileFiles(const CProfile& profile);
    void ClearProfiles();

    vx::CPathString MakeProfilePath(const CUid& uid) const;
    vx::CPathString MakeProfileFolderPath(const CUid& uid) const;
    vx::CPathString MakeProfileSavePath(const CUid& uid) const;
    vx::CPathString MakeSettingsPath() const;
    const vx::CPathString& GetSaveFolder() const { return m_SaveFolder; }
    int32_t GetRateState() const { return m_RateState; }
    int32_t GetRateLevel() const { return m_RateLevel; }

    // The current profile's awards and purse; SaveAll is SaveSettings.
    CAwards* GetCurrentAwards() override;
    int32_t GetTokens() const override;
    void AddTokens(int32_t tokens) override;
    void SaveAll() override { SaveSettings(); }

    // Set when a profile folder failed to load; the main menu tells the player and clears it.
    bool m_ProfileDamaged = false;

private:
    void LoadGameSettings();
    // Renames a folder that failed to load so that it is kept but never listed again.
    void MoveAside(const vx::CPathString& folder);
    CProfile* FindProfile(const CUid& uid) const;
    bool IsUidInUse(const CUid& uid) const;

    vx::CPathString m_UserDataFolder;
    vx::CPathString m_SaveFolder;
    bool m_Fullscreen = true;
    std::vector<std::unique_ptr<CProfile>> m_Profiles;
    CProfile* m_CurrentProfile = nullptr;
    int32_t m_RateState = 0;
    int32_t m_RateLevel = 10;
    CProfileManager* m_Previous = nullptr;
    IAwardsPlayer* m_PreviousPlayer = nullptr;
    CLastSave m_LastSave; // of the game settings file
};

} // namespace game
