#pragma once

#include "vx/gui/Widget.h"

#include <string_view>

namespace vx::gui
{

// A widget whose value the user changes, reporting every change to its parent as "value_changed": the
// slider and the scroll bar.
class CValueWidget : public CWidget
{
public:
    static constexpr std::string_view EventValueChanged = "value_changed";

    using CWidget::CWidget;

    // "value_changed" on the parent, when there is one.
    virtual void RaiseChanged();

protected:
    CValueWidget(const CValueWidget& other) = default;
};

} // namespace vx::gui
