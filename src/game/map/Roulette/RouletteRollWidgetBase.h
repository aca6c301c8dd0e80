#pragma once

#include "Common/UI/LayoutWidget.h"

namespace game
{

// A reel of the roulette window (widget kind "roll_widget"); the roulette turns it.
class CRouletteRollWidgetBase : public CLayoutWidget
{
};

} // namespace game
