#pragma once

#include "Common/UI/LayoutWidget.h"

#include "vx/misc/Liveness.h"

namespace game
{

// One award of the awards window (widget kind "award_item"); the awards window fills it in.
class CAwardWidget : public CLayoutWidget
{
public:
    // Expires when the item is destroyed; the tutorial's hints watch it.
    vx::misc::CLiveness::Token GetLivenessToken() const { return m_Liveness.GetToken(); }

private:
    vx::misc::CLiveness m_Liveness;
};

} // namespace game
