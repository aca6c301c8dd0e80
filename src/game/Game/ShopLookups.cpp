/*
 * Swaps three shop hooks for lookups into the game types and the current profile, and puts the old
 * ones back on destruction. The lookups capture nothing and ask the singletons at each call, so a
 * change of profile shows at the next call. Objects of this class must end in reverse order of
 * their making, or an older set of hooks is restored too early.
 */
#include "Game/ShopLookups.h"

#include "Game/GameTypes.h"
#include "Game/LevelAccess.h"
#include "Shop/ShopHooks.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

namespace game
{

// The copy is taken in the initializer, before the body overwrites the hooks.
CShopLookups::CShopLookups() : m_Previous(ShopHooks())
{
    SShopHooks& hooks = ShopHooks();
    // An unknown name is reported by the id lookup, which then answers another type's id: the round trip
    // through the name tells them apart.
    hooks.m_ProductImage = [](std::string_view product) -> vx::IdString
    {
        const CGameTypes& types = CGameTypes::Instance();
        const vx::IdString name(product);
        const int32_t id = types.GetProductId(name);
        return types.GetProductName(id) == name ? types.GetProductItem(id).m_TextureId : vx::IdString();
    };
    hooks.m_SaleImage = [](std::string_view animal) -> vx::IdString
    {
        const CGameTypes& types = CGameTypes::Instance();
        const vx::IdString name(animal);
        const int32_t id = types.GetPetId(name);
        return types.GetPetName(id) == name ? types.GetPetItem(id).m_TextureId : vx::IdString();
    };
    hooks.m_OpenLevel = [](int32_t n) -> const CLevelInfo*
    {
        const CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
        if (!profile || !IsLevelOpen(profile->GetLevelInfo(n)))
            return nullptr;
        return &CGameTypes::Instance().GetLevel(n);
    };
}

CShopLookups::~CShopLookups()
{
    // Only the three hooks set by the constructor go back; a change made to another one meanwhile
    // stays.
    SShopHooks& hooks = ShopHooks();
    hooks.m_ProductImage = m_Previous.m_ProductImage;
    hooks.m_SaleImage = m_Previous.m_SaleImage;
    hooks.m_OpenLevel = m_Previous.m_OpenLevel;
}

} // namespace game
