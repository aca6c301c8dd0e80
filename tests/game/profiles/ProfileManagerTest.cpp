/*
 * Runs a profile manager over a temporary save folder and checks both what it writes there and
 * what a later load makes of it. Profiles come from AddProfile or from a signed profile.json
 * planted by the fixture; SaveSettings writes a folder for each profile beside settings.xml, and
 * LoadProfiles reads them back, either after ClearProfiles or in a second manager over the same
 * folder. The tests look at the folder's entries, the files' text and the captured log, whose
 * counts add up over a whole test. The finished-dialogue event is shared by the process, and its
 * subscriptions follow the current profile.
 */
#include "game/profiles/ProfileFixture.h"

#include "Core/GameEvents.h"

#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace game
{
namespace
{

// The settings file is compared byte for byte, so the closing line break belongs to the
// declaration.
const std::string s_Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class ProfileManagerTest : public test::ProfileFixture
{
protected:
    // Lists files and folders directly below the save folder. They are sorted because directory
    // iteration has no fixed order, so that a test can compare the whole list. Counts include
    // settings.xml once it is written.
    std::vector<std::string> SaveFolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Saves()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path SettingsFile() const { return Saves() / "settings.xml"; }

    // Saves n new profiles with the first current, and starts a fresh manager over the folder.
    void SaveProfiles(int n)
    {
        for (int i = 0; i < n; ++i)
            m_Manager.AddProfile(CProfile::Name(u"P"));
        // A current profile is chosen before saving so that settings.xml names it and the next
        // LoadProfiles can select it.
        m_Manager.SetCurrentProfile(m_Manager.GetProfile(0));
        m_Manager.SaveSettings();
        // This empties only the manager; the files stay for the LoadProfiles that the caller makes
        // itself.
        m_Manager.ClearProfiles();
    }
};

TEST_F(ProfileManagerTest, FirstStartCreatesTheSaveFolderAndKeepsTheDefaults)
{
    // Nothing has been loaded or saved yet, so constructing the fixture's manager is what made the
    // folder.
    EXPECT_TRUE(std::filesystem::is_directory(Saves()));
    m_Manager.LoadProfiles();

    EXPECT_EQ(m_Manager.GetProfileCount(), 0u);
    EXPECT_EQ(m_Manager.GetCurrentProfile(), nullptr);
    EXPECT_TRUE(m_Manager.IsFullscreen());
    EXPECT_EQ(m_Manager.GetRateLevel(), 10);
    EXPECT_FALSE(m_Manager.m_ProfileDamaged);
    EXPECT_EQ(m_Log.CountAtLeast(vx::misc::LogError), 0u);

    // Asking for the path without a current profile gives an empty one and asserts. The error
    // count above is taken before this provoked assertion.
    EXPECT_TRUE(m_Manager.GetCurrentSavePath().IsEmpty());
    EXPECT_EQ(m_Log.CountAssertions("GetCurrentProfile()"), 1u);
    m_Manager.SaveSettings();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(ProfileManagerTest, FifteenProfilesAndTheGameSettingsFile)
{
    for (size_t i = 0; i < CProfileManager::MaxProfilesCount; ++i)
        ASSERT_NE(m_Manager.AddProfile(CProfile::Name(u"P")), nullptr);
    // The sixteenth profile is refused with null and one assertion; the fifteen before it are
    // unaffected.
    EXPECT_EQ(m_Manager.AddProfile(CProfile::Name(u"Q")), nullptr);
    EXPECT_EQ(m_Log.CountAssertions("m_Profiles.size() < MaxProfilesCount"), 1u);

    // A set drops duplicates, so fifteen entries from fifteen profiles mean that no two share a
    // uid.
    std::set<std::string> uids;
    for (size_t i = 0; i < m_Manager.GetProfileCount(); ++i)
    {
        const std::string uid(m_Manager.GetProfile(i)->GetUid().Text());
        EXPECT_TRUE(IsValidUid(uid)) << uid;
        uids.insert(uid);
    }
    EXPECT_EQ(uids.size(), 15u);

    CProfile* current = m_Manager.GetProfile(3);
    m_Manager.SetCurrentProfile(current);
    m_Manager.SaveSettings();
    // Fifteen profile folders and settings.xml make sixteen entries, which leaves no room for a
    // stray temporary file.
    EXPECT_EQ(SaveFolderEntries().size(), 16u);
    EXPECT_EQ(vx::test::ReadTextFile(SettingsFile()),
              s_Declaration +
                  "<GameSettings fullscreen=\"true\" rate_state=\"0\" rate_level=\"10\" "
                  "current_profile_uid=\"" +
                  std::string(current->GetUid().Text()) + "\" />\n");
    EXPECT_EQ(m_Manager.GetCurrentSavePath(), PathOf(FolderOf(std::string(current->GetUid().Text()))));
}

TEST_F(ProfileManagerTest, ProfilesBeyondFifteenStayOnDiskUntouched)
{
    SaveProfiles(15);
    const std::vector<std::string> saved = SaveFolderEntries();
    // Without options, copy takes the files directly inside the folder, which covers profile.json.
    // The copy still holds the uid of the folder it came from, and a mismatch like that gets a
    // folder moved aside once it is read. Its unchanged place and the clear damage flag therefore
    // show that the limit stops it first.
    std::filesystem::copy(Saves() / saved[0], Saves() / "zzzzzzzz.prf");
    const std::string extra = vx::test::ReadTextFile(Saves() / "zzzzzzzz.prf" / "profile.json");

    m_Manager.LoadProfiles();

    EXPECT_EQ(m_Manager.GetProfileCount(), 15u);
    EXPECT_EQ(
        m_Log.Count("game", vx::misc::LogWarning, "Can't load profile: maximum number of profiles reached."),
        1u);
    EXPECT_EQ(vx::test::ReadTextFile(Saves() / "zzzzzzzz.prf" / "profile.json"), extra);
    EXPECT_FALSE(m_Manager.m_ProfileDamaged);
}

TEST_F(ProfileManagerTest, FoldersThatFailToLoadAreMovedAside)
{
    // Only the first case breaks the file's checksum. The others are signed correctly but hold a
    // uid that differs from their folder's name, be it malformed or, as with wxyz9876, well formed
    // but another's.
    struct SCase
    {
        const char* name;
        std::string uid;
        bool edited;
    };
    const SCase cases[] = {
        {"edited file", "abcd1234", true},  {"leaves the save folder", "../x", false},
        {"7 characters", "abcd123", false}, {"9 characters", "abcd12345", false},
        {"upper case", "ABCD1234", false},  {"another folder's uid", "wxyz9876", false},
    };
    // This is where the uid "../x" would lead: saves/../x.prf is x.prf in the user data folder.
    // The sentinel must survive, so a uid read from a file may not steer a move or a deletion
    // outside the save folder.
    vx::test::WriteTextFile(m_UserData / "x.prf", "sentinel");
    for (const SCase& c : cases)
    {
        std::filesystem::remove_all(Saves());
        std::filesystem::create_directories(Saves());
        // The uid is changed before the fixture signs the file, so the checksum fits and only the
        // uid check can reject it.
        WriteProfile("abcd1234", [&](CProfileState& state) { state.m_Uid = vx::IdString(c.uid.c_str()); });
        if (c.edited)
        {
            const std::filesystem::path file = FolderOf("abcd1234") / "profile.json";
            std::string text = vx::test::ReadTextFile(file);
            // The quoted name is 7 characters long and so is its replacement, which keeps the JSON
            // well formed while the checksum no longer fits. Were the name not found, replace
            // would throw, so this case cannot go on with an unedited file.
            text.replace(text.find("\"Saved\""), 7, "\"Saver\"");
            vx::test::WriteTextFile(file, text);
        }
        // With the first damaged name taken, the move has to pick number 2 and keep the older
        // folder. The older one must not be taken for a profile either.
        std::filesystem::create_directories(Saves() / "abcd1234.prf.damaged-1");
        // The manager outlives the cases, so a flag left true by the previous one would hide a
        // failure in this one.
        m_Manager.m_ProfileDamaged = false;

        m_Manager.LoadProfiles();

        EXPECT_EQ(m_Manager.GetProfileCount(), 0u) << c.name;
        EXPECT_TRUE(m_Manager.m_ProfileDamaged) << c.name;
        EXPECT_EQ(SaveFolderEntries(),
                  (std::vector<std::string>{"abcd1234.prf.damaged-1", "abcd1234.prf.damaged-2"}))
            << c.name;
        EXPECT_TRUE(std::filesystem::exists(Saves() / "abcd1234.prf.damaged-2" / "profile.json")) << c.name;
        EXPECT_EQ(vx::test::ReadTextFile(m_UserData / "x.prf"), "sentinel") << c.name;
    }
}

TEST_F(ProfileManagerTest, CurrentProfileUidMustNameALoadedProfile)
{
    SaveProfiles(2);
    m_Manager.LoadProfiles();
    // The saved settings name profile 0. Using the uid of profile 1 makes a selection provable as
    // coming from the rewritten file.
    const std::string uid(m_Manager.GetProfile(1)->GetUid().Text());
    ASSERT_NE(m_Manager.GetCurrentProfile(), nullptr);

    struct SCase
    {
        std::string attributes;
        bool selects;
        bool fullscreen;
        int rateState;
        int rateLevel;
    };
    // The uid has to match in full: neither its first 7 characters nor the uid with an extra x
    // selects anything. A missing rate_level gives 10 but an empty one gives 0, and a missing
    // fullscreen reads as false although the default without a file is true.
    const SCase cases[] = {
        {"fullscreen=\"false\" rate_state=\"3\" current_profile_uid=\"" + uid + "\"", true, false, 3, 10},
        {"fullscreen=\"true\" rate_level=\"\" current_profile_uid=\"" + uid.substr(0, 7) + "\"", false, true,
         0, 0},
        {"rate_level=\"4\" current_profile_uid=\"" + uid + "x\"", false, false, 0, 4},
        {"current_profile_uid=\"zzzzzzzz\"", false, false, 0, 10},
    };
    for (const SCase& c : cases)
    {
        vx::test::WriteTextFile(SettingsFile(), s_Declaration + "<GameSettings " + c.attributes + " />\n");
        // A new manager for each case keeps values read in one case from passing for defaults in
        // the next.
        CProfileManager manager(PathOf(m_UserData));
        manager.LoadProfiles();
        EXPECT_EQ(manager.GetCurrentProfile() != nullptr, c.selects) << c.attributes;
        if (c.selects)
        {
            EXPECT_EQ(manager.GetCurrentProfile()->GetUid().Text(), uid);
        }
        EXPECT_EQ(manager.IsFullscreen(), c.fullscreen) << c.attributes;
        EXPECT_EQ(manager.GetRateState(), c.rateState) << c.attributes;
        EXPECT_EQ(manager.GetRateLevel(), c.rateLevel) << c.attributes;
    }
}

TEST_F(ProfileManagerTest, UnreadableSettingsFileKeepsTheDefaults)
{
    SaveProfiles(1);
    vx::test::WriteTextFile(SettingsFile(), "<GameSettings fullscreen=");
    m_Manager.LoadProfiles();
    EXPECT_EQ(m_Manager.GetCurrentProfile(), nullptr);
    // A file that parses but lacks this attribute gives false, so true means that nothing of the
    // broken file was applied.
    EXPECT_TRUE(m_Manager.IsFullscreen());
    EXPECT_EQ(m_Log.CountContaining("CSettings::LoadXml failed on file " + SettingsFile().string()), 1u);
    // A missing settings file is normal on a first start and logs no error; one that exists but
    // cannot be read is reported and asserted.
    EXPECT_EQ(m_Log.CountAssertions(
                  "vx::fs::CFileManager::Instance()->isPathExists(vx::CPathString(save_path)) == false"),
              1u);
}

TEST_F(ProfileManagerTest, CurrentProfileChangesOnlyToAProfileOfTheList)
{
    CProfile* first = m_Manager.AddProfile(CProfile::Name(u"A"));
    CProfile* second = m_Manager.AddProfile(CProfile::Name(u"B"));
    const CDelegateEvent<CDialogue*>& finished = CGameEvents::Instance().DialogueFinished;
    m_Manager.SetCurrentProfile(second);
    EXPECT_TRUE(finished.IsSubscribed(second));

    // The uid is well formed, so the profile is refused purely because it is not in the manager's
    // list.
    CProfile foreign(PathOf(m_UserData), CProfile::Name(u"F"), CUid("f0re1gn0"));
    m_Manager.SetCurrentProfile(&foreign);
    EXPECT_EQ(m_Log.CountAssertions("0"), 1u);
    EXPECT_EQ(m_Manager.GetCurrentProfile(), second);
    EXPECT_TRUE(finished.IsSubscribed(second));
    EXPECT_FALSE(finished.IsSubscribed(&foreign));

    // Removing the current profile passes the role, and the event subscriptions with it, to the
    // one that remains.
    m_Manager.RemoveProfile(second);
    EXPECT_EQ(m_Manager.GetCurrentProfile(), first);
    EXPECT_TRUE(finished.IsSubscribed(first));
    // The current profile saves on it and its tutorial counts it; nothing of the removed one is left.
    EXPECT_TRUE(finished.IsSubscribed(&first->GetTutorial()));
    EXPECT_EQ(finished.GetCount(), 2u);

    CProfile* third = m_Manager.AddProfile(CProfile::Name(u"C"));
    m_Manager.SetCurrentProfile(third);
    // Removing a profile that is not current leaves the selection alone.
    m_Manager.RemoveProfile(first);
    EXPECT_EQ(m_Manager.GetCurrentProfile(), third);

    // Null is a valid choice, unlike a foreign profile, and it ends both subscriptions.
    m_Manager.SetCurrentProfile(nullptr);
    EXPECT_EQ(finished.GetCount(), 0u);
}

TEST_F(ProfileManagerTest, RemovingAProfileDeletesItsFilesOnly)
{
    SaveProfiles(2);
    m_Manager.LoadProfiles();
    CProfile* removed = m_Manager.GetProfile(0);
    const std::string uid(removed->GetUid().Text());
    // A profile may also have a file beside its folder, named by the same uid, and removal has to
    // take both.
    vx::test::WriteTextFile(Saves() / (uid + ".save"), "x");

    m_Manager.RemoveProfile(removed);

    EXPECT_EQ(m_Manager.GetProfileCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(FolderOf(uid)));
    EXPECT_FALSE(std::filesystem::exists(Saves() / (uid + ".save")));
    // The other profile's folder and settings.xml are left.
    EXPECT_EQ(SaveFolderEntries().size(), 2u);
}

TEST_F(ProfileManagerTest, FinishedDialogueSavesEveryProfileAndTheSettings)
{
    SaveProfiles(3);
    m_Manager.LoadProfiles();
    m_Manager.SetCurrentProfile(m_Manager.GetProfile(1));
    // Everything is deleted first, so whatever exists afterwards was written by the event. The
    // loop runs over a finished list of names, which deleting does not disturb.
    for (const std::string& name : SaveFolderEntries())
        std::filesystem::remove_all(Saves() / name);

    CGameEvents::Instance().DialogueFinished.Raise(nullptr);

    // Three folders and settings.xml: the event saves the two profiles that are not current as
    // well.
    EXPECT_EQ(SaveFolderEntries().size(), 4u);
    EXPECT_NE(
        vx::test::ReadTextFile(SettingsFile()).find(std::string(m_Manager.GetProfile(1)->GetUid().Text())),
        std::string::npos);
}

// Every write renames a new file over the old one, so a file keeps its inode exactly while it is not written.
ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat status = {};
    // Zero means the file is missing. The tests assert against it first, because two missing files
    // would compare equal and look like one left unwritten.
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(ProfileManagerTest, SavingWritesOnlyTheFilesWhoseTextChanged)
{
    CProfile* first = m_Manager.AddProfile(CProfile::Name(u"One"));
    CProfile* second = m_Manager.AddProfile(CProfile::Name(u"Two"));
    m_Manager.SetCurrentProfile(first);
    m_Manager.SaveSettings();
    const std::filesystem::path firstFile = FolderOf(std::string(first->GetUid().Text())) / "profile.json";
    const std::filesystem::path secondFile = FolderOf(std::string(second->GetUid().Text())) / "profile.json";
    const ino_t firstInode = InodeOf(firstFile);
    const ino_t secondInode = InodeOf(secondFile);
    const ino_t settingsInode = InodeOf(SettingsFile());
    ASSERT_NE(firstInode, 0u);
    ASSERT_NE(secondInode, 0u);
    ASSERT_NE(settingsInode, 0u);

    m_Manager.SaveSettings();
    EXPECT_EQ(InodeOf(firstFile), firstInode);
    EXPECT_EQ(InodeOf(secondFile), secondInode);
    EXPECT_EQ(InodeOf(SettingsFile()), settingsInode);

    // A changed profile and a changed current profile are written; what did not change stays.
    CLevelState record = second->GetLevelInfo(1);
    record.m_Tokens = 7;
    // The record is a copy, so the new token count reaches the profile only through this call.
    second->SetLevelInfo(1, record);
    m_Manager.SetCurrentProfile(second);
    m_Manager.SaveSettings();
    // The first profile stopped being current, but that is recorded in settings.xml alone, so its
    // own file is not rewritten.
    EXPECT_EQ(InodeOf(firstFile), firstInode);
    EXPECT_NE(InodeOf(secondFile), secondInode);
    EXPECT_NE(InodeOf(SettingsFile()), settingsInode);
    EXPECT_NE(vx::test::ReadTextFile(SettingsFile()).find(std::string(second->GetUid().Text())), std::string::npos);

    // A file removed behind the game's back is written again although its text did not change.
    std::filesystem::remove(firstFile);
    std::filesystem::remove(SettingsFile());
    m_Manager.SaveSettings();
    EXPECT_TRUE(std::filesystem::exists(firstFile));
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));

    // The uid is copied out because ClearProfiles drops the profile that the pointer refers to.
    const std::string secondUid(second->GetUid().Text());
    m_Manager.ClearProfiles();
    m_Manager.LoadProfiles();
    ASSERT_EQ(m_Manager.GetProfileCount(), 2u);
    EXPECT_EQ(std::string(m_Manager.GetCurrentProfile()->GetUid().Text()), secondUid);
    // The reload shows that the selective writes left a complete set on disk, with the 7 tokens in
    // it.
    EXPECT_EQ(m_Manager.GetCurrentProfile()->GetLevelInfo(1).m_Tokens, 7);
}

} // namespace
} // namespace game
