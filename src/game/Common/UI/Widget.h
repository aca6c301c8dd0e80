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

// The widget's layout box, when it has one, arranged with its absolutely placed boxes, the widget placed too.
void ArrangeWholeBox(vx::gui::CBaseWidget& widget);

} // namespace game
