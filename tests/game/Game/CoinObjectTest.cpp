#include "GameObjectFixture.h"

#include "Game/objects/CoinObject.h"
#include "Misc/GameTimeGroup.h"

#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace game::test
{
namespace
{

constexpr const char* kCoin = R"(<group id="coin_fx" ctype="coin_object"><image id="face"/></group>)";

class CoinObject : public CGameObjectFixture
{
protected:
    CoinObject()
    {
        Load(kCoin);
        Object(*m_Scene, "coin_fx").SetSize(16.0f, 16.0f);
        vx::misc::Srand(7);
        g_GameTimeGroup = m_Time.CreateGroup("game");
    }
    ~CoinObject() override { g_GameTimeGroup = nullptr; }

    CCoinObject* Launch(uint32_t duration)
    {
        CCoinObject* const coin = CCoinObject::Create(*m_Scene, {0.0f, 0.0f}, {1000.0f, 0.0f}, duration);
        EXPECT_NE(coin, nullptr);
        return coin;
    }
};

TEST_F(CoinObject, ACoinFadesInHoldsFadesOutAndGoesWhenItsLongestPartEnds)
{
    CCoinObject* const coin = Launch(1000);
    EXPECT_FLOAT_EQ(coin->m_Z, 1000.0f);
    EXPECT_FALSE(coin->m_ZFromFeet);
    EXPECT_FALSE(coin->HasAnyFlag(qe::CSceneObject::FlagHidden));
    // A sixth of 1000 is 166 ms: fade-in to 166, hold to 664, fade-out over 332 ms to 996.
    const struct
    {
        int32_t at;
        float alpha;
    } cases[] = {{83, 0.5f}, {166, 1.0f}, {400, 1.0f}, {664, 1.0f}, {830, 0.5f}, {996, 0.0f}};
    int32_t now = 0;
    for (const auto& c : cases)
    {
        Run(c.at - now);
        now = c.at;
        EXPECT_NEAR(coin->m_Alpha, c.alpha, 0.01f) << c.at;
        EXPECT_FLOAT_EQ(coin->m_Z, 1000.0f) << c.at; // a flying coin never sorts by its feet
    }
    Run(999 - now);
    ASSERT_TRUE(InScene(coin));
    EXPECT_LT(coin->GetPosition().X, 1000.0f);
    Run(10); // the runner ends the flight past its end and reports it a frame later
    EXPECT_FALSE(InScene(coin));
    EXPECT_TRUE(m_Runner->m_Actions.IsEmpty());
}

TEST_F(CoinObject, AShortFlightIsTransparentAtOnceYetStillMoves)
{
    CCoinObject* const coin = Launch(5);
    EXPECT_FLOAT_EQ(coin->m_Alpha, 0.0f);
    Run(4);
    EXPECT_FLOAT_EQ(coin->m_Alpha, 0.0f); // fades of 0 ms, in and out again
    const float early = coin->GetPosition().X;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1000.0f);
    Run(10);
    EXPECT_FALSE(InScene(coin));
}

TEST_F(CoinObject, EachCoinDrawsItsPeriodThenItsAngle)
{
    vx::misc::Srand(11);
    vx::misc::Rand(); // the period
    const int angle = vx::misc::Rand() % 720 - 360;
    const int next = vx::misc::Rand();
    vx::misc::Srand(11);
    CCoinObject* const coin = Launch(1000);
    EXPECT_EQ(vx::misc::Rand(), next);
    // The turn ends at the negated angle of the draw.
    Run(999);
    ASSERT_TRUE(InScene(coin));
    EXPECT_NEAR(coin->GetAngle(), -angle * std::numbers::pi_v<float> / 180.0f, 0.01f) << angle;
}

TEST_F(CoinObject, ACoinDestroyedInFlightIsNeverCalledAgain)
{
    CCoinObject* const coin = Launch(1000);
    Run(100);
    ASSERT_TRUE(InScene(coin));
    m_Scene->RemoveObject(coin);
    Run(1); // the scene deletes it; its flight is cancelled with it
    EXPECT_FALSE(InScene(coin));
    Run(1200, 20);
    EXPECT_TRUE(m_Runner->m_Actions.IsEmpty());
}

TEST_F(CoinObject, ASceneWithoutCoinsMakesNone)
{
    Load("");
    m_Log.Clear();
    EXPECT_EQ(CCoinObject::Create(*m_Scene, {0.0f, 0.0f}, {1.0f, 1.0f}, 1000), nullptr);
    EXPECT_EQ(m_Log.CountContaining("Assertion failed \"object\""), 1u);
    EXPECT_TRUE(m_Runner->m_Actions.IsEmpty());
}

} // namespace
} // namespace game::test
