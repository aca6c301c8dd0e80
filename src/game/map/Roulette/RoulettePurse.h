#pragma once

#include <cstdint>

namespace game
{

class CShopBonusItem;
struct CRoulettePrize;

// The current profile's purse and bonus items, as the roulette reads and changes them; without a current
// profile there is nothing to read or change.
int32_t GetRouletteTokens();
// One token off the purse for a spin, without the money event; refused (the purse's assertion) with none.
bool SpendRouletteToken();
// The bonus item of the type 0 .. 5; null otherwise.
CShopBonusItem* FindRouletteBonusItem(int32_t bonusType);
// Every credit of the prize, in order: tokens with the money event, stars with their award progress and
// the profile's save, bonus units with the bonus event.
void GrantRoulettePrize(const CRoulettePrize& prize);

} // namespace game
