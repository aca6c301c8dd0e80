#pragma once

namespace game
{

// Adds every folder's scene-object classes to the engine's registry, before any level or map loads: the
// farm's, the widget kit's progress bar, the level screen's and the world map's.
void RegisterSceneObjects();

} // namespace game
