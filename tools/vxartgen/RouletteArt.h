#pragma once

#include <string>

namespace vx::tools::art
{

// The roulette's own pictures, 200 x 200 on transparency: "roulet_item_7" three golden stars, the stars
// prize; "roulet_item_8" a blue token with a white clover, the token prize; "roulette_blank" a pale empty
// plate, the reels' blank.
constexpr int RoulettePictureSize = 200;

std::string WriteRouletteStars(const std::string& pngPath);
std::string WriteRouletteToken(const std::string& pngPath);
std::string WriteRouletteBlank(const std::string& pngPath);

} // namespace vx::tools::art
