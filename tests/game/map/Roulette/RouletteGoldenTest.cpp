#include "map/Roulette/RouletteAwardDialog.h"
#include "map/Roulette/RouletteWindow.h"

#include "Shop/Shop.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../../Game/UI/FarmLevelGoldenFixture.h"

#include "vx/misc/Random.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// The roulette of the built game folder's content over a plain window of the design's size, drawn on
// headless OpenGL; the player owns three tokens and some bonuses.
class RouletteGolden : public CFarmLevelGoldenFixture
{
protected:
    RouletteGolden()
    {
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = kWidth;
        m_Renderer.m_Height = kHeight;
        m_Parent = new CWindow();
        m_Parent->SetSize(kDesignWidth, kDesignHeight);
        CShop& shop = CProfileManager::Instance().GetCurrentProfile()->GetShop();
        shop.GetMoney() = CCurrency(0, 3);
        const int counts[] = {2, 0, 1, 0, 4, 1};
        for (int type = 0; type < 6; ++type)
            shop.GetBonusItem(type)->m_Count = counts[type];
    }

    CRouletteWindow& OpenRoulette()
    {
        CRouletteWindow* const window = CRouletteWindow::Open(*m_Parent, true);
        Play(1000);
        return *window;
    }
};

// After a spin the reels stay where they stopped, the hints gone; the spin has taken a token.
TEST_F(RouletteGolden, AfterASpinMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    CRouletteWindow& window = OpenRoulette();
    vx::misc::Srand(5);
    window.Spin();
    for (int frame = 0; frame < 625 && window.IsRolling(); ++frame)
        Play(16);
    ASSERT_FALSE(window.IsRolling());
    EXPECT_TRUE(MatchesGolden("game/roulette_window"));
    ExpectNoErrorLines();
}

// The prize of two tokens and a star: 500 stars and 3 tokens.
TEST_F(RouletteGolden, PrizeOfTwoTokensAndAStarMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    CRouletteWindow& window = OpenRoulette();
    const std::vector<CRouletteItem>& items = window.GetItems();
    const RouletteResults results{FindItemByName(items, "token"), FindItemByName(items, "stars"),
                                  FindItemByName(items, "token")};
    ASSERT_EQ(EvaluatePrize(results), 9);
    CRouletteAwardDialog::Open(MakeRoulettePrize(9, results), window);
    Play(1000);
    EXPECT_TRUE(MatchesGolden("game/roulette_prize"));
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
