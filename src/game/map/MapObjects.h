#pragma once

namespace game
{

// Registers the world map's scene-object classes ("map_mission_class", "map_stone_class",
// "map_cloud_class").
void RegisterMapObjects();

} // namespace game
