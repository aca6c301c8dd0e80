#include "Game/ShopLookups.h"
#include "Game/levels/LevelState.h"
#include "Shop/Shop.h"
#include "Shop/ShopWindow.h"
#include "ShopWindowHooksSetup.h"
#include "map/StartLevelWindow.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../Game/UI/FarmLevelGoldenFixture.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// The built game folder's packages and tables with the player "Player" having won levels 1 to 4 and owning
// some stars, a plain full-screen window standing in for the map, drawn on headless OpenGL.
class ShopScreensGolden : public CFarmLevelGoldenFixture
{
protected:
    ShopScreensGolden()
    {
        SetUpShopWindowHooks();
        CProfile& profile = *CProfileManager::Instance().GetCurrentProfile();
        for (int level = 1; level <= 4; ++level)
        {
            CLevelState record = profile.GetLevelInfo(level);
            record.m_Complete = true;
            record.m_BestTime = 100 + level * 20;
            profile.SetLevelInfo(level, record);
        }
        profile.GetShop().GetMoney().SetStars(420);
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = kWidth;
        m_Renderer.m_Height = kHeight;
        m_Parent = new CWindow();
        m_Parent->SetSize(kDesignWidth, kDesignHeight);
        m_Host.m_TopWindow = m_Parent;
    }
    ~ShopScreensGolden() override { ClearShopWindowHooks(); }

    // The open levels tell which workshops the shop sells.
    const CShopLookups m_Lookups;
};

// Level 5's window: its name, the stars, the best time not set yet, the mill it wants at its next level
// with the arrow and the price, and the buttons, the roulette's disabled.
TEST_F(ShopScreensGolden, TheStartLevelWindowOfLevelFiveMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const vx::misc::CPtr<CStartLevelWindow> window = CStartLevelWindow::OpenForLevel(*m_Parent, 5);
    ASSERT_NE(window, nullptr);
    Play(1600);
    EXPECT_TRUE(MatchesGolden("game/start_level"));
    ExpectNoErrorLines();
}

// The shop opened for level 5: every entry with its picture, name and price, the mill's arrow, the token
// not sold yet.
TEST_F(ShopScreensGolden, TheShopWindowMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const vx::misc::CPtr<CShopWindow> window = CShopWindow::Show(*m_Parent, 5);
    m_Host.m_TopWindow = window;
    Play(1600);
    EXPECT_TRUE(MatchesGolden("game/shop_window"));
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
