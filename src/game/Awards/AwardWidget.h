#pragma once

#include "Common/UI/LayoutWidget.h"

namespace game
{

// One award of the awards window (widget kind "award_item"); the awards window fills it in.
class CAwardWidget : public CLayoutWidget
{
};

} // namespace game
