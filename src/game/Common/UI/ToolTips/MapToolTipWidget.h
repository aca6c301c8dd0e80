#pragma once

#include "Common/UI/ToolTips/TipWidget.h"

#include <string>

namespace game
{

// A tooltip of one text, the label "title", whose tiled background grows by the insets when the text is
// wider than it.
class CMapToolTipWidget : public CTipWidget
{
public:
    CMapToolTipWidget();

    CMapToolTipWidget& SetText(const std::u16string& text);
};

} // namespace game
