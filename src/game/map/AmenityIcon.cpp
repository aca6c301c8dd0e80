/*
 * Finds a widget's amenity icon by its id at any depth and changes its picture or makes it usable.
 * Both functions return the icon, so a caller can go on with it or see from null that nothing was
 * changed.
 */
#include "map/AmenityIcon.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/Widget.h"

namespace game
{
namespace
{

const vx::IdString s_AmenityIconId("amenity_icon");

} // namespace

vx::gui::CWidget* SetAmenityIconImage(vx::gui::CBaseWidget& widget, const vx::IdString& imageId)
{
    auto* const icon = dynamic_cast<vx::gui::CImageWidget*>(widget.FindChild(s_AmenityIconId, true).Get());
    if (icon)
        icon->SetImage(imageId);
    return icon;
}

vx::gui::CWidget* ShowAmenityIcon(vx::gui::CBaseWidget& widget)
{
    vx::gui::CWidget* const icon = widget.FindChild(s_AmenityIconId, true).Get();
    if (!icon)
        return nullptr;
    // Only a button in the disabled state goes through SetDisabled; for other icons clearing the
    // flags is enough.
    if (auto* const button = dynamic_cast<vx::gui::CButtonWidget*>(icon);
        button && button->GetState() == vx::gui::CButtonWidget::StateDisabled)
        button->SetDisabled(false);
    icon->ClearFlags(vx::gui::CBaseWidget::FlagDisabled | vx::gui::CBaseWidget::FlagHidden);
    return icon;
}

} // namespace game
