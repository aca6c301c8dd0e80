/*
 * Connects the roulette to the current profile's shop: tokens and stars go through its money
 * object, bonus units through its bonus items. The profile is looked up anew on each call and
 * never kept, so a change of profile takes effect at the next call.
 */
#include "map/Roulette/RoulettePurse.h"

#include "map/Roulette/RoulettePrize.h"
#include "Shop/Shop.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/misc/Log.h"

namespace game
{
namespace
{

CProfile* CurrentProfile()
{
    return CProfileManager::Instance().GetCurrentProfile();
}

} // namespace

int32_t GetRouletteTokens()
{
    CProfile* const profile = CurrentProfile();
    return profile ? profile->GetShop().GetMoney().GetTokens() : 0;
}

bool SpendRouletteToken()
{
    CProfile* const profile = CurrentProfile();
    // Without a profile the && yields false before the shop is touched, and the caller must then
    // not start a spin.
    return profile && profile->GetShop().GetMoney().SpendTokens(1);
}

CShopBonusItem* FindRouletteBonusItem(int32_t bonusType)
{
    CProfile* const profile = CurrentProfile();
    if (!profile || bonusType < 0 || bonusType > 5)
        return nullptr;
    return profile->GetShop().GetBonusItem(bonusType);
}

void GrantRoulettePrize(const CRoulettePrize& prize)
{
    CProfile* const profile = CurrentProfile();
    if (!profile)
    {
        // A prize without grants loses nothing here, so only one that had something to pay is
        // logged.
        if (!prize.m_Grants.empty())
            VX_LOG("game", vx::misc::LogWarning, "The roulette's prize of code %d finds no player", prize.m_Code);
        return;
    }
    using EKind = CRoulettePrize::SGrant::EKind;
    CCurrency& money = profile->GetShop().GetMoney();
    for (const CRoulettePrize::SGrant& grant : prize.m_Grants)
    {
        // Grants are paid one by one; a bonus whose item is not found is skipped and the later
        // grants still go through.
        if (grant.m_Kind == EKind::Tokens)
            money.AddTokens(grant.m_Amount);
        else if (grant.m_Kind == EKind::Stars)
            money.AddStars(grant.m_Amount); // with the award's progress and the profile's save
        else if (CShopBonusItem* const item = FindRouletteBonusItem(grant.m_BonusType))
            item->Add(grant.m_Amount);
    }
}

} // namespace game
