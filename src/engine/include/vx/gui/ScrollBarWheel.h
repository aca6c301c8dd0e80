#pragma once

#include "vx/gui/BaseWidget.h"

#include <cstdint>

namespace vx::gui
{

class CScrollWidget;

// The wheel over a widget that scrolls with a bar of its own: the owner's children first, then the bar,
// shown or not. False when no child takes it and there is no bar.
bool OfferWheelToScrollBar(CBaseWidget& owner, CScrollWidget* bar, const CBaseWidget::Point& point, int notches,
                           uint32_t modifiers, bool listener);

} // namespace vx::gui
