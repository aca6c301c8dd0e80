#include "Game/UI/BonusDialog.h"
#include "Game/UI/GameWindow.h"

#include "Shop/Shop.h"

#include "FarmLevelGoldenFixture.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// Level 1 of the built game folder in its game window with the packages "main_package", "main" and "game",
// the player "Player" owning some bonuses, drawn on headless OpenGL on a clock of the test's own.
class BonusDialogGolden : public CFarmLevelGoldenFixture
{
protected:
    // Frames of 16 ms.
    void Frames(int count) { Play(count * 16); }
};

// The dialog over level 1 once its show effect has ended: six rows with their pictures, names, descriptions
// and counts; the owned ones glow and offer "Use", the others "Win more".
TEST_F(BonusDialogGolden, OverLevelOneMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const struct
    {
        const char* m_Name;
        const char* m_Description;
        int m_Count;
    } items[] = {
        {"Racing transport", "The truck or the plane arrives at once.", 2},
        {"Green meadow", "The well waters the whole meadow.", 0},
        {"Instant cage", "Every predator on the farm is caged.", 1},
        {"Busy animals", "Every animal lays its produce at once.", 0},
        {"Quick workshops", "Every workshop finishes its batch.", 3},
        {"Safe farm", "Predators leave the animals alone for a while.", 0},
    };
    CShop& shop = CProfileManager::Instance().GetCurrentProfile()->GetShop();
    for (int type = 0; type < 6; ++type)
    {
        CShopBonusItem& item = *shop.GetBonusItem(type);
        item.m_Name = items[type].m_Name;
        item.m_Description = items[type].m_Description;
        item.m_Count = items[type].m_Count;
    }
    ShowLevel(1);
    Frames(100);
    CBonusDialog::Show(*m_Window);
    Frames(100);
    ASSERT_NE(dynamic_cast<CBonusDialog*>(m_Window->GetModal().Get()), nullptr);
    EXPECT_TRUE(MatchesGolden("game/level_bonus_dialog"));
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
