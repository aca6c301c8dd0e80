#pragma once

namespace vx::core
{
class CTimeGroup;
}

// The time group "game" of the game's windows, dialogs and widget tweens; null until the application's Init
// made it.
extern vx::core::CTimeGroup* g_GameTimeGroup;
