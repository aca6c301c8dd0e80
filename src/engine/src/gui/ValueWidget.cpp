/*
 * Reports a new value by raising EventValueChanged, which RaiseEvent passes up.
 */
#include "vx/gui/ValueWidget.h"

namespace vx::gui
{

void CValueWidget::RaiseChanged()
{
    RaiseEvent(EventValueChanged);
}

} // namespace vx::gui
