#pragma once

#include <cstdint>
#include <functional>

namespace game
{

class CLevelState;
class CShopItemHouse;

// The shop's house item of a house type; null when the shop has none.
using HouseItemFinder = std::function<const CShopItemHouse*(int32_t houseType)>;

// Whether level n of the record can be played in the current profile: level 1 always, any other once the
// level its definition's UnlockWith names is complete. A number outside 1 to 90 is reported and closed.
bool IsLevelOpen(const CLevelState& record);

// Whether the shop meets every entry criterion of the record's level: each house item of a criterion's
// type has at least its upgrade level. A missing item is reported and fails its criterion.
bool IsLevelAccessible(const CLevelState& record, const HouseItemFinder& findHouseItem);
// The same over the current profile's shop.
bool IsLevelAccessible(const CLevelState& record);

} // namespace game
