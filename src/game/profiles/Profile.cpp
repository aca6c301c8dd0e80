/*
 * Holds a player's progress in live members and moves it to and from a state object that is stored
 * as a file. UpdateState copies the members into that object before a save, and ApplyState spreads
 * it over them after a load. LoadFrom and SaveTo both begin with UseFolder, and the paths of the
 * state file and the level files are built from the folder set there. A loaded state replaces the
 * held one only once the file has been read and its uid matched to the folder.
 */
#include "profiles/Profile.h"

#include "Core/GameEvents.h"
#include "Game/levels/LevelInfo.h"
#include "Tutorial/TutorialStep.h"
#include "profiles/ProfileManager.h"

#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/fs/FileManager.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game
{
namespace
{

constexpr const char* s_StateId = "state";
constexpr const char16_t* s_StateFile = u"profile.json";
// Levels up to this one count for the world map's progress.
constexpr int s_MapLevels = 60;

// Caps instead of wrapping: a saved 70000 becomes 65535, where a bare cast would give 4464.
uint16_t VolumeOf(unsigned int saved)
{
    return static_cast<uint16_t>(std::min<unsigned int>(saved, std::numeric_limits<uint16_t>::max()));
}

// The uid a profile folder's name gives: the name without ".prf", or nothing without that suffix.
std::u16string FolderUid(const vx::CPathString& folder)
{
    const std::u16string name = vx::misc::GetFileName(folder.Text()).Text();
    if (!name.ends_with(CProfile::FolderSuffix))
        return {};
    return name.substr(0, name.size() - CProfile::FolderSuffix.size());
}

} // namespace

CProfile::CProfile(const vx::CPathString& userDataFolder)
    : m_State(std::make_unique<StateFile>(s_StateId)), m_UserSettings(userDataFolder)
{
    ResetLevels();
    // This callback and the next capture the profile itself, so they read its current tutorial and
    // levels at each call and are valid only while the profile stays at its address.
    m_Dialogues.SetStepQuery(
        [this](const vx::IdString& stepId)
        {
            const CTutorial::StepPtr step = m_Tutorial.FindStep(stepId);
            return step && step->IsComplete();
        });
    m_Awards.SetLevelCounter(
        [this]
        {
            // Counted anew at each call, so there is no stored total to keep in step with
            // m_Levels. A complete level with a gold medal adds to both counts.
            CAwards::SLevelCounts counts;
            for (const CLevelState& level : m_Levels)
            {
                counts.m_Gold += level.m_Prize == CLevelInfo::MedalGold ? 1 : 0;
                counts.m_Complete += level.m_Complete ? 1 : 0;
            }
            return counts;
        });
}

CProfile::CProfile(const vx::CPathString& userDataFolder, const Name& name, const CUid& uid)
    : CProfile(userDataFolder)
{
    m_Name = name;
    m_Uid = uid;
}

CProfile::~CProfile()
{
    Unsubscribe();
}

CLevelState CProfile::GetLevelInfo(int n) const
{
    VX_ASSERT_MSG(IsLevelNumber(n), u"_num > 0 && _num <= LEVELS_COUNT");
    // Level n sits at index n - 1. A number out of range yields a record numbered 0, so the array
    // is never read outside its bounds.
    return IsLevelNumber(n) ? m_Levels[n - 1] : CLevelState(0);
}

void CProfile::SetLevelInfo(int n, const CLevelState& record)
{
    VX_ASSERT_MSG(IsLevelNumber(n), u"_num > 0 && _num <= 90");
    if (IsLevelNumber(n))
        m_Levels[n - 1] = record;
}

int CProfile::GetCompleteLevelsCount() const
{
    return static_cast<int>(std::count_if(m_Levels.begin(), m_Levels.end(),
                                          [](const CLevelState& level) { return level.m_Complete; }));
}

int CProfile::GetCompletedLevelsCount() const
{
    // Looks at the first 60 records only, unlike GetCompleteLevelsCount: with levels 59, 60 and 61
    // complete it gives 2, the other 3. The array must hold at least s_MapLevels records.
    return static_cast<int>(std::count_if(m_Levels.begin(), m_Levels.begin() + s_MapLevels,
                                          [](const CLevelState& level) { return level.m_Complete; }));
}

vx::CPathString CProfile::GetLevelFilePath(int n) const
{
    // Without this test the file name would be joined to an empty folder; DeleteLevelFile takes
    // the empty path as a sign to delete nothing.
    if (m_Folder.IsEmpty())
        return {};
    return m_Folder.Join(vx::misc::Utf8ToWide(std::to_string(n) + ".json"));
}

void CProfile::DeleteLevelFile(int n)
{
    const vx::CPathString path = GetLevelFilePath(n);
    if (path.IsEmpty())
    {
        VX_LOG("game", vx::misc::LogWarning, "Level file %d of a profile without a folder is not deleted", n);
        return;
    }
    vx::fs::CFileManager& files = vx::fs::CFileManager::Instance();
    // The directory test limits the deletion to a plain file; a folder that happens to be called
    // "5.json" is left alone.
    if (files.isPathExists(path) && !files.IsDirectory(path))
        files.DeleteDirectory(path);
}

bool CProfile::UpdateState()
{
    CProfileState& state = m_State->GetBaseState();
    state.m_Name = gamestate::marshal::WideText(m_Name.Text());
    state.m_Uid = vx::IdString(m_Uid.Text());
    state.m_New = m_New;
    state.m_ComicsShown = m_ComicsShown;
    state.m_LastLevel = static_cast<unsigned int>(m_LastLevel);
    // Derived from m_Levels for the file; ApplyState does not read it back, so the level records
    // remain the source.
    state.m_CompleteLevelsCount = static_cast<unsigned int>(GetCompleteLevelsCount());
    state.m_MusicVol = m_UserSettings.GetMusicVolume();
    state.m_SoundVol = m_UserSettings.GetSoundVolume();
    state.m_SystemCursors = m_UserSettings.GetCustomCursors();
    // Emptied first, because the state object outlives a save and would still hold the records of
    // the previous one.
    state.m_Levels.Clear();
    for (const CLevelState& level : m_Levels)
        level.Write(state.m_Levels);
    m_Shop.SaveState(state.m_Shop);
    m_Awards.SaveState(state.m_Achievements);
    m_Tutorial.SaveState(state.m_Tutorial);
    m_Dialogues.SaveState(state.m_Dialogues);
    return true;
}

bool CProfile::ApplyState()
{
    const CProfileState& state = m_State->GetBaseState();
    m_Name.Assign(state.m_Name.Get().Text());
    m_Uid.Assign(state.m_Uid.Get().Text());
    m_New = state.m_New.Get();
    // Limited before the cast, as the saved value is unsigned: 3000000000 becomes 2147483647 and
    // not a negative level.
    m_LastLevel = static_cast<int32_t>(
        std::min<unsigned int>(state.m_LastLevel.Get(), std::numeric_limits<int32_t>::max()));
    m_ComicsShown = state.m_ComicsShown.Get();
    m_UserSettings.Load();
    // Follows Load so that the volumes and the cursor choice kept in the profile have the last
    // word.
    ApplySavedSettings();
    for (CLevelState& level : m_Levels)
        level.Read(state.m_Levels);
    m_Shop.LoadState(state.m_Shop);
    m_Awards.LoadState(state.m_Achievements);
    m_Tutorial.LoadState(state.m_Tutorial);
    m_Dialogues.LoadState(state.m_Dialogues);
    return true;
}

void CProfile::ApplySavedSettings()
{
    const CProfileState& state = m_State->GetBaseState();
    m_UserSettings.SetAll(VolumeOf(state.m_MusicVol.Get()), VolumeOf(state.m_SoundVol.Get()),
                          state.m_SystemCursors.Get());
}

bool CProfile::LoadFrom(const vx::CPathString& folder)
{
    // Takes effect even if the load then fails: the profile points to this folder from here on,
    // and a missing folder is created.
    UseFolder(folder);
    const vx::CPathString file = m_Folder.Join(s_StateFile);
    if (!vx::fs::CFileManager::Instance().isPathExists(file))
        return false;
    // Read into a separate object, so a failed load leaves m_State as it was.
    auto loaded = std::make_unique<StateFile>(s_StateId);
    if (loaded->Load(file) != gamestate::LoadOk)
        return false;
    // The uid builds the paths that saves write and deletes remove: only the folder's own name is taken.
    const std::string_view uid = loaded->GetBaseState().m_Uid.Get().Text();
    // A folder "ab12.prf" accepts only the uid "ab12". A folder without the suffix gives an empty
    // name here.
    if (!IsValidUid(uid) || vx::misc::Utf8ToWide(uid) != FolderUid(m_Folder))
    {
        VX_LOG("game", vx::misc::LogError, "Profile %s names the uid '%s' of another folder",
               vx::misc::ToUtf8(file.Text()).c_str(), std::string(uid).c_str());
        return false;
    }
    m_State = std::move(loaded);
    ApplyState();
    // Runs after ApplyState, which sets m_New from the file. The shop, the levels and the level
    // files are cleared, while the name and uid just loaded stay.
    if (m_New)
        Reset();
    CGameEvents::Instance().ProfileLoaded.Raise(this);
    return true;
}

bool CProfile::Load()
{
    LoadFrom(m_Folder);
    return true;
}

bool CProfile::SaveTo(const vx::CPathString& folder)
{
    // Cleared before UpdateState copies it, so the saved file no longer counts as new and the next
    // load does not reset it.
    m_New = false;
    UseFolder(folder);
    UpdateState();
    const bool saved = m_LastSave.Save(m_Folder.Join(s_StateFile), m_State->SignedText(), "gamestate");
    CGameEvents::Instance().ProfileSaved.Raise(this);
    return saved;
}

bool CProfile::Save()
{
    return SaveTo(m_Folder);
}

void CProfile::Reset()
{
    m_Shop.Reset();
    ResetLevels();
    m_New = true;
    m_LastLevel = 1;
    for (int n = 1; n <= LEVELS_COUNT; ++n)
        DeleteLevelFile(n);
}

void CProfile::Subscribe()
{
    // Registered under this profile's address; the destructor unsubscribes the same key, so no
    // entry for a destroyed profile remains.
    CGameEvents::Instance().DialogueFinished.Subscribe(this, [](CDialogue*)
                                                       { CProfileManager::Instance().SaveSettings(); });
}

void CProfile::Unsubscribe()
{
    CGameEvents::Instance().DialogueFinished.Unsubscribe(this);
}

void CProfile::UseFolder(const vx::CPathString& folder)
{
    std::u16string text = folder.Text();
    // Gives the path one kind of separator, so "a\b" and "a/b" name the same folder in later
    // comparisons and joins.
    std::replace(text.begin(), text.end(), u'\\', u'/');
    m_Folder = vx::CPathString(text, folder.Location());
    vx::fs::CFileManager& files = vx::fs::CFileManager::Instance();
    // Access rights are set only on a folder created here; an existing one keeps its own.
    if (!files.isPathExists(m_Folder))
    {
        files.CreateDirectoryTree(m_Folder);
        files.SetAllUsersAccess(m_Folder, false);
    }
}

void CProfile::ResetLevels()
{
    // Gives each record its number, keeping level n at index n - 1 as GetLevelInfo and
    // SetLevelInfo expect.
    for (int n = 1; n <= LEVELS_COUNT; ++n)
        m_Levels[n - 1] = CLevelState(n);
}

} // namespace game
