#pragma once

#include "vx/gui/Widget.h"

#include <string_view>

namespace game
{

// The game's plain container: an engine widget that arranges its layout box as soon as it has loaded.
class CWidget : public vx::gui::CWidget
{
public:
    CWidget();

    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // Passes the event to the parent, as OnEvent does.
    virtual void ForwardEvent(std::string_view name, vx::gui::CWidget* sender);
};

// The attribute's "%f %f" into out when present, a missing number counting as 0.
void ReadFloatPair(const vx::core::CSettingsGroup& group, const vx::IdString& key, vx::core::CVector2& out);
// Sets or clears the widget's hidden flag.
void SetHidden(vx::gui::CBaseWidget& widget, bool hidden);
// The widget's layout box, when it has one, arranged with its absolutely placed boxes, the widget placed too.
void ArrangeWholeBox(vx::gui::CBaseWidget& widget);

} // namespace game
