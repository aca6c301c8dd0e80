#include "Common/UI/ScreenOpeners.h"
#include "Game/UI/ComicsWindow.h"

#include "../../map/MapFixture.h"

#include "vx/gui/InputKeys.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// The built game's map reached as the menu reaches it, through its loading dialog, with the comics' opener
// the application installs.
class ComicsOverMap : public CMapFixture
{
protected:
    ComicsOverMap()
    {
        CScreenOpeners::Install(CScreenOpeners::EScreen::Comics,
                                [](vx::gui::CWindow& parent, int) { CComicsWindow::Open(parent); });
    }
    ~ComicsOverMap() override { CScreenOpeners::Install(CScreenOpeners::EScreen::Comics, nullptr); }

    // The map over a new parent once its loading dialog has given way; null when it has not.
    CMapWindow* LoadMap()
    {
        m_Parent = new CWindow();
        CMapWindow::LoadAndOpen(*m_Parent);
        for (int frame = 0; frame < 200 && !MapOfParent(); ++frame)
            Play(16);
        return MapOfParent();
    }
    CMapWindow* MapOfParent() const { return dynamic_cast<CMapWindow*>(m_Parent->GetModal().Get()); }
    static CComicsWindow* ComicsOver(const CMapWindow& map)
    {
        return dynamic_cast<CComicsWindow*>(map.GetModal().Get());
    }
};

TEST_F(ComicsOverMap, TheMapOpensTheComicsTheFirstTimeEachProfileReachesIt)
{
    CMapWindow* map = LoadMap();
    ASSERT_NE(map, nullptr);
    CComicsWindow* comics = ComicsOver(*map);
    ASSERT_NE(comics, nullptr) << "the first time";
    EXPECT_TRUE(m_Profile->IsComicsShown());
    Play(700);
    EXPECT_TRUE(comics->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    Play(32);
    EXPECT_EQ(map->GetModal(), nullptr);

    map = LoadMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(ComicsOver(*map), nullptr) << "the second time";

    CProfile* const second = m_Profiles.AddProfile(CProfile::Name(u"Second"));
    m_Profiles.SetCurrentProfile(second);
    map = LoadMap();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(ComicsOver(*map), nullptr) << "another player's first time";
    EXPECT_TRUE(second->IsComicsShown());
    EXPECT_EQ(m_Log.CountContaining("No screen opener"), 0u);
}

TEST_F(ComicsOverMap, TheComicOverTheMapWithAllItsPanels)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    CMapWindow* map = LoadMap();
    ASSERT_NE(map, nullptr);
    CComicsWindow* comics = ComicsOver(*map);
    ASSERT_NE(comics, nullptr);
    Play(3600); // the show effect, then the comic up to its third panel in place
    ASSERT_EQ(ComicsOver(*map), comics);
    EXPECT_TRUE(MatchesGolden("game/comics"));
}

} // namespace
} // namespace game::test
