/*
 * Gives the wheel first to the owner's children and then to its scroll bar.
 */
#include "vx/gui/ScrollBarWheel.h"

#include "vx/gui/ScrollWidget.h"

namespace vx::gui
{

bool OfferWheelToScrollBar(CBaseWidget& owner, CScrollWidget* bar, const CBaseWidget::Point& point, int notches,
                           uint32_t modifiers, bool listener)
{
    // The qualified call bypasses the owner's own override, so an override can call this helper
    // without recursing.
    if (owner.CBaseWidget::OnMouseWheel(point, notches, modifiers, listener))
        return true;
    if (!bar)
        return false;
    // With a bar present the event counts as handled, whatever the bar returns.
    bar->OnMouseWheel(point, notches, modifiers, listener);
    return true;
}

} // namespace vx::gui
