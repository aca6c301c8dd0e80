#pragma once

namespace game
{

// What the game's process sets up before anything else runs: crash dumps for fatal signals, and the
// platform's message box for the message reports the player must see (level 2 and up).
void PrepareProcess();

} // namespace game
