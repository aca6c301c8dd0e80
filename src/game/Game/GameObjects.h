#pragma once

namespace game
{

// Registers the game's scene-object kinds before any level loads; the level simulation adds them.
inline void RegisterGameObjects() {}

} // namespace game
