#include "map/Roulette/RoulettePurse.h"

#include "map/Roulette/RoulettePrize.h"
#include "Shop/Shop.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

namespace game
{
namespace
{

CProfile* CurrentProfile()
{
    return CProfileManager::Instance().GetCurrentProfile();
}

void GrantStars(CProfile& profile, int32_t stars)
{
    profile.GetShop().AddStars(stars);
    profile.GetAwards().AddProgress("award2", stars);
    profile.Save();
}

} // namespace

int32_t GetRouletteTokens()
{
    CProfile* const profile = CurrentProfile();
    return profile ? profile->GetShop().GetTokens() : 0;
}

bool SpendRouletteToken()
{
    CProfile* const profile = CurrentProfile();
    const int32_t tokens = GetRouletteTokens();
    VX_ASSERT_MSG(tokens >= 1, u"_gems <= m_Tokens");
    if (!profile || tokens < 1)
        return false;
    CShop& shop = profile->GetShop();
    shop.SetPurse(shop.GetStars(), tokens - 1, shop.GetCoins());
    return true;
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
        if (!prize.m_Grants.empty())
            VX_LOG("game", vx::misc::LogWarning, "The roulette's prize of code %d finds no player", prize.m_Code);
        return;
    }
    using EKind = CRoulettePrize::SGrant::EKind;
    for (const CRoulettePrize::SGrant& grant : prize.m_Grants)
    {
        if (grant.m_Kind == EKind::Tokens)
            profile->GetShop().AddTokens(grant.m_Amount);
        else if (grant.m_Kind == EKind::Stars)
            GrantStars(*profile, grant.m_Amount);
        else if (CShopBonusItem* const item = FindRouletteBonusItem(grant.m_BonusType))
            item->m_Count += grant.m_Amount;
    }
}

} // namespace game
