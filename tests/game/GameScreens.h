#pragma once

#include "support/ScopedTimeSystem.h"

namespace game::test
{

// What the game's screens need before their first window, as the application sets it up: the test's clock
// past its start, the game's time group "game" and the actions' group on it, and every engine and game widget
// kind and every scene-object kind registered.
void PrepareGameScreens(vx::test::CScopedTimeSystem& time);

} // namespace game::test
