/*
 * Checks how stars, tokens and bonus counts change, and which events, saves and assertions go with
 * each change. The fixture subscribes to the shared event hub and records what it hears; the tests
 * act on the shop, then compare the purse with those records. Table-driven tests reset the purse,
 * the log and the counters they read before each case, since one shop serves the whole table.
 */
#include "Shop/Currency.h"

#include "ShopFixture.h"

#include "Core/GameEvents.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

// The shop's purse and purchases, with the hub's money, upgrade, bonus and save events counted.
class ShopMoney : public ShopFixture
{
protected:
    // The base fixture has already added the profile, so events from that setup are not recorded.
    ShopMoney()
    {
        CGameEvents& events = CGameEvents::Instance();
        events.MoneyChanged.Subscribe(this, [this](const CCurrency& money) { m_Money.push_back(money); });
        events.ShopItemUpgraded.Subscribe(this, [this](CShopItem* item) { m_Upgraded.push_back(item); });
        events.BonusAdded.Subscribe(this, [this](CShopBonusItem*) { ++m_Added; });
        events.BonusApplied.Subscribe(this, [this](CShopBonusItem*) { ++m_Applied; });
        events.ProfileSaved.Subscribe(this, [this](CProfile*) { ++m_Saves; });
    }
    // The hub outlives the test and the callbacks hold this, so they must go before the members
    // do.
    ~ShopMoney() override { CGameEvents::Instance().UnsubscribeAll(this); }

    // The stars of the profile as its folder holds it.
    int32_t SavedStars()
    {
        // Loads a second profile from the same folder, which shows what was written rather than
        // what is in memory. The load raises MoneyChanged too, so m_Money is emptied afterwards;
        // check it before calling this.
        CProfile saved(PathOf(m_UserData));
        EXPECT_TRUE(saved.LoadFrom(m_Profile->GetFolder()));
        m_Money.clear(); // the load's
        return saved.GetShop().GetMoney().GetStars();
    }

    int32_t Award2Progress() const
    {
        const CAward* const award = m_Profile->GetAwards().GetAward("award2");
        // -1 tells a missing award from one with no progress yet.
        return award ? award->m_Progress : -1;
    }

    std::vector<CCurrency> m_Money;
    std::vector<CShopItem*> m_Upgraded;
    int m_Added = 0;
    int m_Applied = 0;
    int m_Saves = 0;
};

TEST_F(ShopMoney, AnUpgradeIsBoughtWithEnoughStarsBelowTheTopAndSavedOnce)
{
    // Parts of the assertion texts (the log cuts long ones).
    static constexpr const char* Short = "GetShop().GetMoney().GetStars() >= GetUpgradeCost";
    static constexpr const char* Top = "\"!HasMaxUpgrade()\"";
    struct SCase
    {
        const char* m_What;
        int32_t m_Level;
        int32_t m_Stars;
        bool m_Bought;
        const char* m_Assertion;
    };
    // "cat" costs 100, 250 and 0 stars for its three levels.
    const SCase cases[] = {
        {"the exact price", 0, 100, true, nullptr}, {"more than the price", 1, 300, true, nullptr},
        {"a free level", 2, 0, true, nullptr},      {"one star short", 1, 249, false, Short},
        {"the top level", 3, 5000, false, Top},
    };
    CShopItem& cat = Item("cat");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        cat.m_UpgradeLevel = c.m_Level;
        Shop().GetMoney() = CCurrency(c.m_Stars, 3);
        // Read before Upgrade, which moves the level on and with it the price. From level 1 with
        // 300 stars the price is 250, leaving 50 stars at level 2.
        const int32_t price = cat.GetUpgradeCost().GetStars();
        m_Upgraded.clear();
        m_Saves = 0;
        m_Log.Clear();
        EXPECT_EQ(cat.Upgrade(), c.m_Bought);
        EXPECT_EQ(cat.m_UpgradeLevel, c.m_Level + (c.m_Bought ? 1 : 0));
        // The tokens stay at 3 even for the first level, which lists a gem: an upgrade takes stars
        // only.
        EXPECT_EQ(Shop().GetMoney(), CCurrency(c.m_Bought ? c.m_Stars - price : c.m_Stars, 3));
        EXPECT_EQ(m_Upgraded, c.m_Bought ? std::vector<CShopItem*>{&cat} : std::vector<CShopItem*>{});
        EXPECT_EQ(m_Saves, c.m_Bought ? 1 : 0);
        // Must come before SavedStars, which empties the list.
        EXPECT_TRUE(m_Money.empty());
        if (c.m_Bought)
        {
            EXPECT_EQ(SavedStars(), c.m_Stars - price);
        }
        // Compares pointers, not text, which works because the cases use these same two constants.
        // A bought case holds null, matches neither and so expects neither message.
        for (const char* assertion : {Short, Top})
            EXPECT_EQ(m_Log.CountContaining(assertion), c.m_Assertion == assertion ? 1u : 0u) << assertion;
    }
}

TEST_F(ShopMoney, SpendingAndUsingAreRefusedWhenShortAndChangeNothing)
{
    CShopBonusItem& grass = *Shop().GetBonusItem(1);
    struct SCase
    {
        const char* m_What;
        CCurrency m_Purse;
        int32_t m_Count;
        // The actions hold the purse and the bonus by reference, so they see the values each case
        // sets just before the call.
        std::function<bool()> m_Act;
        bool m_Done;
        CCurrency m_After;
        int32_t m_CountAfter;
        const char* m_Assertion;
    };
    CCurrency& money = Shop().GetMoney();
    // Spending -1 is refused under the same assertion as a shortfall, although -1 is below 9;
    // otherwise spending could add stars.
    const SCase cases[] = {
        {"stars at 0", {0, 4}, 1, [&] { return money.SpendStars(1); }, false, {0, 4}, 1, "_stars <= m_Stars"},
        {"all stars", {9, 4}, 1, [&] { return money.SpendStars(9); }, true, {0, 4}, 1, nullptr},
        {"negative stars",
         {9, 4},
         1,
         [&] { return money.SpendStars(-1); },
         false,
         {9, 4},
         1,
         "_stars <= m_Stars"},
        {"tokens at 0",
         {5, 0},
         1,
         [&] { return money.SpendTokens(1); },
         false,
         {5, 0},
         1,
         "_gems <= m_Tokens"},
        {"one token", {5, 1}, 1, [&] { return money.SpendTokens(1); }, true, {5, 0}, 1, nullptr},
        {"a bonus at 0", {5, 1}, 0, [&] { return grass.Use(); }, false, {5, 1}, 0, "m_Count > 0"},
        {"the last bonus", {5, 1}, 1, [&] { return grass.Use(); }, true, {5, 1}, 0, nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        money = c.m_Purse;
        grass.m_Count = c.m_Count;
        m_Applied = 0;
        m_Log.Clear();
        EXPECT_EQ(c.m_Act(), c.m_Done);
        EXPECT_EQ(money, c.m_After);
        EXPECT_EQ(grass.m_Count, c.m_CountAfter);
        // BonusApplied comes only when a unit was really used up, not on a refused use.
        EXPECT_EQ(m_Applied, c.m_CountAfter < c.m_Count ? 1 : 0);
        EXPECT_EQ(m_Log.CountAssertions(c.m_Assertion ? c.m_Assertion : ""), c.m_Assertion ? 1u : 0u);
    }
    // Nothing clears the list between cases, so this covers the whole table: even a successful
    // SpendTokens raises no MoneyChanged, unlike AddTokens below.
    EXPECT_TRUE(m_Money.empty());
}

TEST_F(ShopMoney, EarnedStarsAdvanceTheirAwardAndSaveWhileTokensRaiseMoneyChanged)
{
    CCurrency& money = Shop().GetMoney();
    money.AddStars(40);
    EXPECT_EQ(money.GetStars(), 40);
    EXPECT_EQ(Award2Progress(), 40);
    EXPECT_EQ(m_Saves, 1);
    EXPECT_EQ(SavedStars(), 40);

    m_Saves = 0;
    // A negative amount lowers the purse from 40 to 25 but leaves the award at 40 and saves
    // nothing, so the award counts stars earned, not stars held.
    money.AddStars(-15);
    EXPECT_EQ(money.GetStars(), 25);
    EXPECT_EQ(Award2Progress(), 40);
    EXPECT_EQ(m_Saves, 0);
    EXPECT_TRUE(m_Money.empty());

    money.AddTokens(2);
    money.AddTokens(-1);
    // Each event carries the purse as it stands after the change: 25 stars with 2 tokens, then
    // with 1.
    EXPECT_EQ(m_Money, (std::vector{CCurrency(25, 2), CCurrency(25, 1)}));

    // Without a current profile stars are only counted.
    m_Manager.SetCurrentProfile(nullptr);
    money.AddStars(5);
    EXPECT_EQ(money.GetStars(), 30);
    // Not reset since the negative amount, so this also shows that the token changes saved
    // nothing.
    EXPECT_EQ(m_Saves, 0);
}

TEST_F(ShopMoney, SumsSaturateAtTheEndsOfTheRange)
{
    // One step above the minimum, so adding -7 would pass the end of the range and must stop at
    // INT32_MIN.
    CCurrency money(INT32_MAX, INT32_MIN + 1);
    money.AddStars(5000);
    money.AddTokens(-7);
    EXPECT_EQ(money, CCurrency(INT32_MAX, INT32_MIN));
    // A purse already at the maximum stays there however often stars are added.
    for (int i = 0; i < 3; ++i)
        money.AddStars(999999);
    EXPECT_EQ(money.GetStars(), INT32_MAX);

    CShopBonusItem& guard = *Shop().GetBonusItem(5);
    guard.m_Count = INT32_MAX - 1;
    guard.Add(10);
    EXPECT_EQ(guard.m_Count, INT32_MAX);
    // INT32_MAX plus INT32_MIN is -1, and a bonus count stops at 0 where the purse may go
    // negative.
    guard.Add(INT32_MIN);
    EXPECT_EQ(guard.m_Count, 0);
    // BonusAdded comes with both calls, even the one that empties the count.
    EXPECT_EQ(m_Added, 2);
}

TEST_F(ShopMoney, PicturesFollowTheLevelUpToTheLastSuffixBonusesHaveNone)
{
    // The suffix is the level plus one, held at 10: level 2 gives "_03", while levels 9 and 10
    // both give "_10".
    const std::pair<int32_t, const char*> cases[] = {
        {0, "cat_01"}, {2, "cat_03"}, {9, "cat_10"}, {10, "cat_10"}};
    CShopItem& cat = Item("cat");
    for (const auto& [level, image] : cases)
    {
        cat.m_UpgradeLevel = level;
        EXPECT_EQ(cat.GetImage(), vx::IdString(image)) << level;
    }
    // Level 10 is brought into range before the lookup, so the index assertion stays silent.
    EXPECT_EQ(m_Log.CountAssertions("index >= 0 && index <= last"), 0u);

    CShopBonusItem& grass = *Shop().GetBonusItem(1);
    // Even a large count changes neither the picture nor the price, and never reaches a top level.
    grass.m_Count = 1000;
    EXPECT_EQ(grass.GetImage(), vx::IdString("grass"));
    EXPECT_FALSE(grass.HasMaxUpgrade());
    EXPECT_EQ(grass.GetUpgradeCost(), CCurrency(7, 2));
    EXPECT_EQ(grass.m_Duration, 500);
    grass.Buy();
    // One purchase adds the catalogue's amount of 3, not 1, and raises a single BonusAdded.
    EXPECT_EQ(grass.m_Count, 1003);
    EXPECT_EQ(m_Added, 1);
}

} // namespace
} // namespace game::test
