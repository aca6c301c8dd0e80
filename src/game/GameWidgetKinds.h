#pragma once

namespace game
{

// Adds the game's widget kinds to the engine's registry, after the engine's own and before any layout loads.
// A kind already known keeps its first creator.
void RegisterGameWidgets();

} // namespace game
