#pragma once

namespace game
{

// The shop window's hooks over the profile manager, the game's workshop tool tip and the awards; the
// application sets them up at its start and clears them at its end.
void SetUpShopWindowHooks();
void ClearShopWindowHooks();

} // namespace game
