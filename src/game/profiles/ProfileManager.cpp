/*
 * Keeps the player profiles in a list that owns them and picks at most one as current. Loading
 * fills the list from the save folder first and then reads the game settings, which name the
 * current profile by uid. A change of current profile goes through SetCurrentProfile, which moves
 * the event subscriptions and applies the new profile's settings. Saving runs the other way: every
 * profile first, then the settings file. The shop, tutorial, dialogue and award callbacks reach
 * the current profile through the shared pointer s_Current, which constructor and destructor
 * maintain like a stack.
 */
#include "profiles/ProfileManager.h"

#include "profiles/SettingsFile.h"

#include "Core/GameEvents.h"
#include "Dialogues/DialogueWidget.h"
#include "Tutorial/CurrentTutorial.h"
#include "Shop/ShopHooks.h"

#include "vx/app/Application.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/fs/FileEntry.h"
#include "vx/fs/FileManager.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <string>

namespace game
{
namespace
{

constexpr const char* s_Category = "game";
constexpr const char* s_SettingsElement = "GameSettings";
constexpr int s_WindowWidth = 2732;
constexpr int s_WindowHeight = 1536;

// The callbacks installed by the constructor read this on each call, so they follow whichever
// manager is in force. Managers must be destroyed in the reverse order of their construction,
// because each one puts back the pointer it found.
CProfileManager* s_Current = nullptr;

std::u16string WithSlashes(std::u16string text)
{
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return text;
}

// Must run while the profile is still alive. The three parts are unsubscribed by their addresses,
// and the profile's own subscription is dropped last.
void Unsubscribe(CProfile& profile)
{
    CGameEvents& events = CGameEvents::Instance();
    events.UnsubscribeAll(&profile.GetTutorial());
    events.UnsubscribeAll(&profile.GetAwards());
    events.UnsubscribeAll(&profile.GetDialogues());
    profile.Unsubscribe();
}

void Subscribe(CProfile& profile)
{
    profile.GetTutorial().Subscribe();
    profile.GetAwards().Subscribe();
    profile.GetDialogues().Subscribe();
    profile.Subscribe();
}

// Earned stars count towards the current profile's award "award2" and are saved at once; a bought upgrade
// saves everything. Without a manager nothing happens.
void InstallShopHooks()
{
    SShopHooks& hooks = ShopHooks();
    // Captures nothing and looks the manager up at call time, so the hook holds no pointer to a
    // manager that may since have been destroyed.
    hooks.m_StarsEarned = [](int32_t stars)
    {
        CProfile* const profile = s_Current ? s_Current->GetCurrentProfile() : nullptr;
        if (!profile)
            return;
        // Progress is added before the save so that the profile file already includes it.
        profile->GetAwards().AddProgress("award2", stars);
        s_Current->SaveProfile(profile);
    };
    hooks.m_UpgradeBought = []
    {
        if (s_Current)
            s_Current->SaveSettings();
    };
}

// Passes the stored values back through their own setters. The values do not change, but the
// setters push them to the audio and cursor managers, which would otherwise keep the previous
// profile's choice.
void ApplyUserSettings(CProfile& profile)
{
    CUserSettings& settings = profile.GetUserSettings();
    settings.SetAll(settings.GetMusicVolume(), settings.GetSoundVolume(), settings.GetCustomCursors());
}

} // namespace

CProfileManager& CProfileManager::Instance()
{
    // Never destroyed: profiles are saved until the very end of the run.
    if (!s_Current)
        new CProfileManager(vx::fs::CApplicationInfo::Instance().GetUserDataFolder());
    return *s_Current;
}

// m_SaveFolder is built from m_UserDataFolder, so the class must go on declaring the user data
// folder first: members are initialised in declaration order.
CProfileManager::CProfileManager(const vx::CPathString& userDataFolder)
    : m_UserDataFolder(WithSlashes(userDataFolder.Text()), userDataFolder.Location()),
      m_SaveFolder(m_UserDataFolder.Join(u"saves")), m_Previous(s_Current)
{
    // m_Previous has already taken the old pointer in the initialiser list; it could not be read
    // after this line.
    s_Current = this;
    CCurrentTutorial::Install(
        []() -> CTutorial*
        {
            CProfile* current = s_Current ? s_Current->GetCurrentProfile() : nullptr;
            return current ? &current->GetTutorial() : nullptr;
        });
    CDialogueWidget::InstallPlayerName(
        []
        {
            const CProfile* current = s_Current ? s_Current->GetCurrentProfile() : nullptr;
            return current ? std::u16string(current->GetName().Text()) : std::u16string();
        });
    InstallShopHooks();
    // The player installed before is kept so that the destructor can put it back.
    m_PreviousPlayer = IAwardsPlayer::Install(this);
    vx::fs::CFileManager& files = vx::fs::CFileManager::Instance();
    if (!files.isPathExists(m_SaveFolder))
    {
        files.CreateDirectoryTree(m_SaveFolder);
        files.SetAllUsersAccess(m_SaveFolder, false);
    }
}

// The profiles go first, while this manager is still the one in force; then the manager and awards
// player found at construction return.
CProfileManager::~CProfileManager()
{
    ClearProfiles();
    s_Current = m_Previous;
    IAwardsPlayer::Install(m_PreviousPlayer);
}

CAwards* CProfileManager::GetCurrentAwards()
{
    return m_CurrentProfile ? &m_CurrentProfile->GetAwards() : nullptr;
}

int32_t CProfileManager::GetTokens() const
{
    return m_CurrentProfile ? m_CurrentProfile->GetShop().GetMoney().GetTokens() : 0;
}

// Without a current profile the tokens are dropped. Nothing is saved here; that is left to
// SaveAll.
void CProfileManager::AddTokens(int32_t tokens)
{
    if (m_CurrentProfile)
        m_CurrentProfile->GetShop().GetMoney().AddTokens(tokens);
}

void CProfileManager::LoadProfiles()
{
    if (!m_Profiles.empty())
        ClearProfiles();
    std::vector<vx::fs::CFileEntry> entries;
    vx::fs::CFileManager::Instance().FindFiles(entries, m_SaveFolder, u"*.prf", false, false);
    for (const vx::fs::CFileEntry& entry : entries)
    {
        // Tested before the folder is touched, so a surplus one is neither loaded nor moved aside.
        // Failed folders do not count: if the third of 16 fails, the list holds 14 when the
        // sixteenth comes up, and that one is still loaded.
        if (m_Profiles.size() == MaxProfilesCount)
        {
            VX_LOG(s_Category, vx::misc::LogWarning,
                   "Can't load profile: maximum number of profiles reached.");
            break;
        }
        auto profile = std::make_unique<CProfile>(m_UserDataFolder);
        if (profile->LoadFrom(entry.path))
        {
            m_Profiles.push_back(std::move(profile));
            continue;
        }
        m_ProfileDamaged = true;
        MoveAside(entry.path);
    }
    // Comes after the loop because the current profile's uid is looked up in the finished list.
    LoadGameSettings();
}

void CProfileManager::LoadGameSettings()
{
    vx::core::CSettings settings;
    const ESettingsFile read = LoadSettingsFile(MakeSettingsPath(), settings);
    VX_ASSERT_MSG(read != SettingsFileFailed,
                  u"vx::fs::CFileManager::Instance()->isPathExists(vx::CPathString(save_path)) == false");
    // Without a readable file the members keep the values they had.
    if (read != SettingsFileLoaded)
        return;
    const vx::core::CSettingsGroup& element = FirstElement(settings);
    m_Fullscreen = element.GetBool(vx::IdString("fullscreen"));
    m_RateState = element.GetAttributeInt(vx::IdString("rate_state"));
    element.ReadInt(vx::IdString("rate_level"), m_RateLevel);
    const std::string& uid = element.GetString(vx::IdString("current_profile_uid"));
    // A uid of another length, such as an empty one, leaves the current profile as it is. One of
    // the right length that matches no loaded profile makes it null.
    if (uid.size() == CUid::StringLen - 1)
        m_CurrentProfile = FindProfile(CUid(uid.c_str()));
}

void CProfileManager::MoveAside(const vx::CPathString& folder)
{
    vx::fs::CFileManager& files = vx::fs::CFileManager::Instance();
    // Takes the first free number: with ".damaged-1" and ".damaged-2" present the target ends in
    // ".damaged-3". There is one rename attempt; if it fails, the folder keeps its name and the
    // next LoadProfiles tries it again.
    for (int k = 1;; ++k)
    {
        const vx::CPathString target(folder.Text() + u".damaged-" + vx::misc::Utf8ToWide(std::to_string(k)),
                                     folder.Location());
        if (files.isPathExists(target))
            continue;
        if (files.Rename(folder, target))
            VX_LOG(s_Category, vx::misc::LogWarning, "Profile %s failed to load and was moved to %s",
                   vx::misc::ToUtf8(folder.Text()).c_str(), vx::misc::ToUtf8(target.Text()).c_str());
        else
            VX_LOG(s_Category, vx::misc::LogError, "Profile %s failed to load and could not be moved aside",
                   vx::misc::ToUtf8(folder.Text()).c_str());
        return;
    }
}

// The new profile is not made current. The returned pointer stays valid while the list grows,
// since the vector moves only the owning pointers, and ends with the profile's removal.
CProfile* CProfileManager::AddProfile(const CProfile::Name& name)
{
    VX_ASSERT_MSG(m_Profiles.size() < MaxProfilesCount, u"m_Profiles.size() < MaxProfilesCount");
    if (m_Profiles.size() >= MaxProfilesCount)
        return nullptr;
    CUid uid = GenerateUid();
    // The disk is checked as well as the list, because a folder beyond the 15-profile limit has a
    // uid that no loaded profile shows.
    while (IsUidInUse(uid))
        uid = GenerateUid();
    return m_Profiles.emplace_back(std::make_unique<CProfile>(m_UserDataFolder, name, uid)).get();
}

void CProfileManager::RemoveProfile(const CProfile* profile)
{
    if (!profile)
        return;
    auto removed = m_Profiles.end();
    for (auto it = m_Profiles.begin(); it != m_Profiles.end(); ++it)
    {
        if ((*it)->GetUid() == profile->GetUid())
        {
            DeleteProfileFiles(**it);
            // Only noted here and erased after the loop, as erasing would invalidate the iterator.
            // The argument may be this very object, so its uid must not be read after the erase.
            removed = it;
        }
    }
    if (removed == m_Profiles.end())
        return;
    if (removed->get() == m_CurrentProfile)
        m_CurrentProfile = nullptr;
    m_Profiles.erase(removed);
    // Applies even when another profile was current: with A, B and C in the list and C current,
    // removing B makes A current.
    SetCurrentProfile(m_Profiles.empty() ? nullptr : m_Profiles.front().get());
}

void CProfileManager::SetCurrentProfile(CProfile* profile)
{
    CProfile* next = nullptr;
    if (profile)
    {
        // Checked before anything changes: a refused call leaves the current profile subscribed.
        VX_ASSERT_MSG(!m_Profiles.empty(), u"m_Profiles.size() > 0");
        if (m_Profiles.empty())
            return;
        // Matched by uid, so the pointer kept is the list's own object even if the caller passed a
        // different one with the same uid.
        next = FindProfile(profile->GetUid());
        VX_ASSERT_MSG(next, u"0");
        if (!next)
            return;
    }
    // Done even when the same profile is chosen again, so that it is not subscribed twice.
    if (m_CurrentProfile)
        Unsubscribe(*m_CurrentProfile);
    m_CurrentProfile = next;
    if (!next)
        return;
    ApplyUserSettings(*next);
    Subscribe(*next);
}

CProfile* CProfileManager::GetProfile(size_t n) const
{
    VX_ASSERT_MSG(!m_Profiles.empty() && n < m_Profiles.size(),
                  u"m_Profiles.size() > 0 && _num < m_Profiles.size()");
    return n < m_Profiles.size() ? m_Profiles[n].get() : nullptr;
}

vx::CPathString CProfileManager::GetCurrentSavePath() const
{
    VX_ASSERT_MSG(m_CurrentProfile, u"GetCurrentProfile()");
    return m_CurrentProfile ? MakeProfileFolderPath(m_CurrentProfile->GetUid()) : vx::CPathString();
}

void CProfileManager::SaveSettings()
{
    // With an empty list the settings file on disk stays as it was.
    if (m_Profiles.empty())
        return;
    for (const std::unique_ptr<CProfile>& profile : m_Profiles)
        SaveProfile(profile.get());
    SettingsAttributes attributes = {
        {"fullscreen", m_Fullscreen ? "true" : "false"},
        {"rate_state", std::to_string(m_RateState)},
        {"rate_level", std::to_string(m_RateLevel)},
    };
    // Without a current profile the attribute is left out rather than written empty.
    if (m_CurrentProfile)
        attributes.emplace_back("current_profile_uid", std::string(m_CurrentProfile->GetUid().Text()));
    SaveSettingsFile(MakeSettingsPath(), s_SettingsElement, attributes, m_LastSave);
}

void CProfileManager::SetFullscreen(bool on)
{
    m_Fullscreen = on;
    // The flag above is recorded even when there is no application to switch.
    if (vx::app::g_Application)
        vx::app::g_Application->ChangeVideoMode(on, false, on ? 0 : s_WindowWidth, on ? 0 : s_WindowHeight);
}

void CProfileManager::SaveProfile(CProfile* profile)
{
    VX_ASSERT_MSG(profile, u"_profile");
    if (profile)
        profile->SaveTo(MakeProfileFolderPath(profile->GetUid()));
}

void CProfileManager::DeleteProfileFiles(const CProfile& profile)
{
    vx::fs::CFileManager& files = vx::fs::CFileManager::Instance();
    files.DeleteDirectory(MakeProfileFolderPath(profile.GetUid()));
    files.DeleteDirectory(MakeProfileSavePath(profile.GetUid()));
}

void CProfileManager::ClearProfiles()
{
    // Must precede the clearing, because it unsubscribes the current profile through a pointer
    // into the list.
    SetCurrentProfile(nullptr);
    m_Profiles.clear();
}

vx::CPathString CProfileManager::MakeProfilePath(const CUid& uid) const
{
    return m_SaveFolder.Join(vx::misc::Utf8ToWide(uid.Text()));
}

vx::CPathString CProfileManager::MakeProfileFolderPath(const CUid& uid) const
{
    const vx::CPathString path = MakeProfilePath(uid);
    // The suffix is appended to the text, not joined as a path part: "saves/X" becomes
    // "saves/X.prf", not "saves/X/.prf".
    return vx::CPathString(path.Text() + std::u16string(CProfile::FolderSuffix), path.Location());
}

vx::CPathString CProfileManager::MakeProfileSavePath(const CUid& uid) const
{
    const vx::CPathString path = MakeProfilePath(uid);
    return vx::CPathString(path.Text() + u".save", path.Location());
}

vx::CPathString CProfileManager::MakeSettingsPath() const
{
    return m_SaveFolder.Join(u"settings.xml");
}

CProfile* CProfileManager::FindProfile(const CUid& uid) const
{
    CProfile* found = nullptr;
    for (const std::unique_ptr<CProfile>& profile : m_Profiles)
    {
        if (profile->GetUid() == uid)
            found = profile.get();
    }
    return found;
}

bool CProfileManager::IsUidInUse(const CUid& uid) const
{
    return FindProfile(uid) || vx::fs::CFileManager::Instance().isPathExists(MakeProfileFolderPath(uid));
}

} // namespace game
