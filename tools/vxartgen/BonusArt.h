#pragma once

#include <string>

namespace vx::tools::art
{

// The level screen's bonus pictures, each a round badge on transparency with the bonus's sign in white:
// "bonus_car_description" a truck, "bonus_ground_description" a tuft of grass, "bonus_bear_description" a
// cage's bars, "bonus_meet_description" an egg, "bonus_house_description" a workshop's roof,
// "bonus_animal_description" a shield. "bonus_highlight" is the golden glow behind a row that has units.
constexpr int BonusPictureSize = 128;
constexpr int BonusHighlightWidth = 256;
constexpr int BonusHighlightHeight = 64;

std::string WriteBonusCar(const std::string& pngPath);
std::string WriteBonusGround(const std::string& pngPath);
std::string WriteBonusBear(const std::string& pngPath);
std::string WriteBonusMeet(const std::string& pngPath);
std::string WriteBonusHouse(const std::string& pngPath);
std::string WriteBonusAnimal(const std::string& pngPath);
std::string WriteBonusHighlight(const std::string& pngPath);

} // namespace vx::tools::art
