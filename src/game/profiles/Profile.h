#pragma once

#include "Awards/Awards.h"
#include "Core/GenerateUid.h"
#include "Dialogues/DialoguesManager.h"
#include "Game/levels/LevelState.h"
#include "Shop/Shop.h"
#include "Tutorial/Tutorial.h"
#include "profiles/LastSave.h"
#include "profiles/ProfileState.h"
#include "profiles/UserSettings.h"

#include "gamestate/statebase/CrcProtectedState.h"
#include "qe/SavableState.h"

#include "vx/misc/PathString.h"
#include "vx/misc/String.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace game
{

// One player profile: name and uid, the record of each of the 90 levels, the level last started, the shop
// with its purse, the awards, the tutorial, the dialogues and the player's settings. It lives in its own
// folder "<uid>.prf" of the save folder and saves itself into "profile.json" there.
class CProfile final : public qe::CSavableState
{
public:
    // At most 14 UTF-16 units.
    using Name = vx::String<char16_t, 15>;
    // A profile's folder is its uid followed by this.
    static constexpr std::u16string_view FolderSuffix = u".prf";

    // An empty profile to load into.
    explicit CProfile(const vx::CPathString& userDataFolder);
    // A new profile; nothing is written until its first save.
    CProfile(const vx::CPathString& userDataFolder, const Name& name, const CUid& uid);
    ~CProfile() override;
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // Level n from 1 to 90; any other n is reported and reads a record numbered 0 or writes nothing.
    CLevelState GetLevelInfo(int n) const;
    void SetLevelInfo(int n, const CLevelState& record);
    // Complete records among all 90, and among levels 1 to 60 (the world map's progress).
    int GetCompleteLevelsCount() const;
    int GetCompletedLevelsCount() const;
    // "<folder>/<n>.json"; empty while the profile has no folder.
    vx::CPathString GetLevelFilePath(int n) const;
    // Removes that file when it is a plain file.
    void DeleteLevelFile(int n);

    // Copies the live values into the state tree.
    bool UpdateState() override;
    // Copies the state tree into the live values, applying the settings at once.
    bool ApplyState();
    // The volumes and cursor choice of the state tree to the user settings, applied at once.
    void ApplySavedSettings();

    // Loads "profile.json" of the folder. False, changing no value, when the file is missing, fails its
    // checksum or names another uid than the folder's; true raises ProfileLoaded.
    bool LoadFrom(const vx::CPathString& folder);
    // LoadFrom the profile's own folder; true whatever the outcome.
    bool Load();
    // Saves "profile.json" into the folder (created when missing) and raises ProfileSaved. The file is
    // written only when its text differs from the last one written there; false when the write failed.
    bool SaveTo(const vx::CPathString& folder);
    bool Save();
    // The new-profile reset: purse and level records back to their start, the level files deleted.
    void Reset();

    // Saves the settings whenever a dialogue finishes; only while the profile is current.
    void Subscribe();
    void Unsubscribe();

    const Name& GetName() const { return m_Name; }
    // Kept in memory; the next save writes it.
    void SetName(const Name& name) { m_Name = name; }
    const CUid& GetUid() const { return m_Uid; }
    const vx::CPathString& GetFolder() const { return m_Folder; }
    bool IsNew() const { return m_New; }
    int32_t GetLastLevel() const { return m_LastLevel; }
    void SetLastLevel(int32_t level) { m_LastLevel = level; }
    bool IsComicsShown() const { return m_ComicsShown; }
    void SetComicsShown(bool shown) { m_ComicsShown = shown; }
    CShop& GetShop() { return m_Shop; }
    CAwards& GetAwards() { return m_Awards; }
    CTutorial& GetTutorial() { return m_Tutorial; }
    CDialoguesManager& GetDialogues() { return m_Dialogues; }
    CUserSettings& GetUserSettings() { return m_UserSettings; }
    const CUserSettings& GetUserSettings() const { return m_UserSettings; }
    // The state tree of the last save or load.
    const CProfileState& GetState() const { return m_State->GetBaseState(); }

private:
    using StateFile = gamestate::CCrcProtectedState<CProfileState>;

    static bool IsLevelNumber(int n) { return n > 0 && n <= LEVELS_COUNT; }
    // Takes the path, with "/" separators, as the folder and creates it when missing.
    void UseFolder(const vx::CPathString& folder);
    void ResetLevels();

    vx::CPathString m_Folder;
    bool m_New = true;
    std::array<CLevelState, LEVELS_COUNT> m_Levels;
    int32_t m_LastLevel = 1;
    // Replaced whole by a successful load, so that a failed one leaves every list as it was.
    std::unique_ptr<StateFile> m_State;
    CLastSave m_LastSave;
    CTutorial m_Tutorial;
    CUserSettings m_UserSettings;
    CShop m_Shop;
    CAwards m_Awards;
    CDialoguesManager m_Dialogues;
    Name m_Name;
    CUid m_Uid;
    bool m_ComicsShown = false;
};

} // namespace game
