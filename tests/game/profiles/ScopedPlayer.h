#pragma once

#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "game/Shop/CatalogueFiles.h"

#include "support/PrivateDataHome.h"
#include "support/TempDir.h"
#include "support/gui/TestCursorHost.h"

namespace game::test
{

// The profile "Player" as the game's current profile while it lives, in a profile manager of its own over
// a private folder, so that tests running side by side never share a save folder; its shop sells the game's
// catalogue. The test cursors stand ready for the cursor choice a current profile applies.
class CScopedPlayer
{
public:
    CScopedPlayer()
    {
        vx::test::TestCursors();
        const CGameCatalogueOffer catalogue;
        m_Profiles.SetCurrentProfile(m_Profiles.AddProfile(CProfile::Name(u"Player")));
    }
    CScopedPlayer(const CScopedPlayer&) = delete;
    CScopedPlayer& operator=(const CScopedPlayer&) = delete;

private:
    const bool m_PrivateHome = (vx::test::UsePrivateDataHome(), true);
    const vx::test::CTempDir m_Folder;
    CProfileManager m_Profiles{vx::CPathString(m_Folder.Path().u16string())};
};

} // namespace game::test
