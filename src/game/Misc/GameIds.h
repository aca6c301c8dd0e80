#pragma once

#include "vx/misc/String.h"

#include <cstddef>

namespace game
{

// Image of a product whose own image is unknown.
inline const vx::IdString PlaceholderProductImage("scenes_game_products_unknown_normal");
// The truck's names, one per upgrade level.
inline const vx::IdString CarNames[] = {vx::IdString("car_01"), vx::IdString("car_02"),
                                        vx::IdString("car_03"), vx::IdString("car_04")};
// The font of the debug overlay.
inline const vx::IdString OverlayFont("font_text");
// The folder of the level sources.
inline constexpr char16_t LevelFolder[] = u"levels";

inline constexpr size_t UpgradeSuffixCount = 10;
// "_01" to "_10", the suffix of upgrade level `index` (0 to 9) of an image name; another index is reported
// and taken as the nearest of them.
const vx::IdString& GetUpgradeSuffix(int index);

} // namespace game
