/*
 * Fills the two labels of a tooltip built from the "bonus_tool_tip" template; the setters return
 * the widget itself, so title and text can be set in one chained expression.
 */
#pragma once

#include "Common/UI/ToolTips/TipWidget.h"

#include <string>

namespace game
{

// A tooltip with the labels "title" and "text".
class CBonusToolTipWidget : public CTipWidget
{
public:
    CBonusToolTipWidget() : CTipWidget(vx::IdString("bonus_tool_tip")) {}

    CBonusToolTipWidget& SetText(const std::u16string& text)
    {
        SetLabelText(vx::IdString("text"), text);
        return *this;
    }
    CBonusToolTipWidget& SetTitle(const std::u16string& title)
    {
        SetLabelText(vx::IdString("title"), title);
        return *this;
    }
};

} // namespace game
