/*
 * Defines the shared pointer to the game's time group.
 */
#include "Misc/GameTimeGroup.h"

vx::core::CTimeGroup* g_GameTimeGroup = nullptr;
