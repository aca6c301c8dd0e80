#pragma once

#include "Common/UI/ToolTips/TipWidget.h"

#include <string>

namespace game
{

// A tooltip of one text, the label "text".
class CSimpleToolTipWidget : public CTipWidget
{
public:
    explicit CSimpleToolTipWidget(const vx::IdString& templateId = vx::IdString("simple_tool_tip"))
        : CTipWidget(templateId)
    {
    }

    CSimpleToolTipWidget& SetText(const std::u16string& text)
    {
        SetLabelText(vx::IdString("text"), text);
        return *this;
    }
};

} // namespace game
