#pragma once

#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "support/PrivateDataHome.h"
#include "support/gui/TestCursorHost.h"

namespace game::test
{

// The profile "Player" as the game's current profile while it lives, its user data in a private folder;
// the test cursors stand ready for the cursor choice a current profile applies.
class CScopedPlayer
{
public:
    CScopedPlayer()
    {
        vx::test::UsePrivateDataHome();
        vx::test::TestCursors();
        CProfileManager& profiles = CProfileManager::Instance();
        profiles.SetCurrentProfile(profiles.AddProfile(CProfile::Name(u"Player")));
    }
    ~CScopedPlayer() { CProfileManager::Instance().ClearProfiles(); }
    CScopedPlayer(const CScopedPlayer&) = delete;
    CScopedPlayer& operator=(const CScopedPlayer&) = delete;
};

} // namespace game::test
