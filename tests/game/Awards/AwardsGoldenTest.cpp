#include "Awards/AwardMessage.h"
#include "Awards/Awards.h"
#include "Awards/AwardsWindow.h"
#include "profiles/ProfileManager.h"

#include "../Game/UI/FarmLevelGoldenFixture.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// Level 1 of the built game folder under way, with a player made once the packages are there, so that
// the player's awards are the shipped ones.
class AwardsGolden : public CFarmLevelGoldenFixture
{
protected:
    AwardsGolden()
    {
        CAwards::LoadCatalogue();
        CProfileManager& profiles = CProfileManager::Instance();
        profiles.SetCurrentProfile(profiles.AddProfile(CProfile::Name(u"Awarded")));
    }

    ~AwardsGolden() override { CAwards::UseCatalogue(nullptr); }

    CAwards& Awards() { return CProfileManager::Instance().GetCurrentProfile()->GetAwards(); }

    bool StartLevel()
    {
        ShowLevel(1);
        if (!PlayUntilStarted())
            return false;
        Play(120 * 16);
        return true;
    }
};

// Page 3 over the running level: award7 on its way, award8 complete with its prize waiting and glowing,
// award9 untouched; the count of complete awards and the tokens at the top.
TEST_F(AwardsGolden, TheAwardsWindowsThirdPageMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(StartLevel());
    Awards().AddProgress("award7", 20);
    Awards().AddProgress("award8", 1000);
    Awards().AddProgress("award13", 1);
    Awards().ClearWaiting();
    CAwardsWindow::Open(*m_Window);
    ASSERT_NE(dynamic_cast<CAwardsWindow*>(m_Window->GetModal().Get()), nullptr);
    EXPECT_EQ(dynamic_cast<CAwardsWindow*>(m_Window->GetModal().Get())->GetPage(), 3);
    Play(60 * 16);
    EXPECT_TRUE(MatchesGolden("game/awards_window"));
    ExpectNoErrorLines();
}

// A completed award's pop-up at the top of the level once it has slid in.
TEST_F(AwardsGolden, TheAwardPopupMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(StartLevel());
    Awards().AddProgress("award13", 1);
    Play(CAwardMessage::AppearTime + 20 * 16);
    ASSERT_NE(m_Window->m_AwardMessage, nullptr);
    EXPECT_TRUE(Awards().GetWaiting().empty());
    EXPECT_TRUE(MatchesGolden("game/award_popup"));
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
