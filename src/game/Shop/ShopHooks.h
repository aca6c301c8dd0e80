#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace game
{

class CLevelInfo;

// What the shop needs from the layers above it, installed by them: the profile manager the reactions to
// earned stars and bought upgrades, the game's types the pictures of the houses' goods and the open levels.
// An empty hook does nothing and finds nothing.
struct SShopHooks
{
    // Stars earned (n > 0): the current profile's awards advance and the profile is saved.
    std::function<void(int32_t stars)> m_StarsEarned;
    // An upgrade was bought: every profile and the game settings are saved.
    std::function<void()> m_UpgradeBought;
    // The texture id of the depot item of the product with the name; empty, after an assertion, for none.
    std::function<vx::IdString(std::string_view product)> m_ProductImage;
    // The texture id of the sale item of the animal kind with the name; empty, after an assertion, for none.
    std::function<vx::IdString(std::string_view animal)> m_SaleImage;
    // The definition of level n (1 to 90) when it is open in the current profile, else null.
    std::function<const CLevelInfo*(int32_t n)> m_OpenLevel;
};

SShopHooks& ShopHooks();

} // namespace game
