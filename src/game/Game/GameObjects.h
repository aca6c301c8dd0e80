#pragma once

namespace game
{

// Registers the farm's scene-object classes by their names ("house", "cat", "coin_object", ...), before any
// level loads. The level screen, the map and the widget kit register their own.
void RegisterGameObjects();

} // namespace game
