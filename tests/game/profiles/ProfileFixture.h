#pragma once

#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "game/FakeGameApplication.h"

#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedApplicationInfo.h"
#include "support/TempDir.h"

#include "gamestate/statebase/CrcProtectedState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace game::test
{

// A user data folder of its own with a profile manager over it, standing in for the game's, beside an
// application on fakes with an audio manager.
class ProfileFixture : public ::testing::Test
{
protected:
    using StateFile = gamestate::CCrcProtectedState<CProfileState>;

    static vx::CPathString PathOf(const std::filesystem::path& path)
    {
        return vx::CPathString(path.u16string());
    }
    std::filesystem::path Saves() const { return m_UserData / "saves"; }
    std::filesystem::path FolderOf(const std::string& uid) const { return Saves() / (uid + ".prf"); }

    // Signs and writes "profile.json" of uid's folder: a profile saved once, named "Saved", as `edit` changed
    // it.
    void WriteProfile(const std::string& folderUid, const std::function<void(CProfileState&)>& edit)
    {
        CProfile profile(PathOf(m_UserData), CProfile::Name(u"Saved"), CUid(folderUid.c_str()));
        profile.UpdateState();
        StateFile file("state");
        Json::Value saved;
        profile.GetState().Save(saved);
        file.GetBaseState().Load(saved);
        file.GetBaseState().m_New = false;
        edit(file.GetBaseState());
        std::filesystem::create_directories(FolderOf(folderUid));
        ASSERT_TRUE(file.Save(PathOf(FolderOf(folderUid) / "profile.json")));
    }

    // A configuration of the test's own, without the tutorial and dialogues a game started earlier in the
    // process may have merged.
    vx::test::CScopedApplicationInfo m_Info{"<settings/>"};
    vx::test::CCallLog m_Calls;
    CFakeGameApplication m_App{PrepareFakeApplication(m_Calls)};
    vx::test::CTempDir m_Dir;
    std::filesystem::path m_UserData = m_Dir.Path() / "Kestrova Pellwick" / "Meadowlark";
    vx::test::CLogCapture m_Log;
    CProfileManager m_Manager{PathOf(m_UserData)};
};

} // namespace game::test
