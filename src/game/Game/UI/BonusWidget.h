#pragma once

#include "vx/gui/Widget.h"

#include <string_view>

namespace vx::gui
{
class CImageWidget;
}

namespace game
{

class CLabelExtWidget;

// One row of the bonus dialog ("bonus_widget", from the GUI template of that name): the bonus's picture,
// name, description and owned count, with "apply_button" while a unit is owned and "roulette_button" while
// none is.
class CBonusWidget : public vx::gui::CWidget
{
public:
    static const vx::IdString TemplateId;

    explicit CBonusWidget(int bonusType = 0);

    // A press of "apply_button" closes the bonus dialog and starts the row's bonus on the level window; one
    // of "roulette_button" asks the dialog for the roulette. Other events go up.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The widget's own attributes and children, then its parts found by name and filled from the current
    // profile's bonus item.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    CWidget* Clone() const override { return new CBonusWidget(*this); }

    // The count again, and which of the two buttons shows.
    void Refresh();

    int GetBonusType() const { return m_BonusType; }

private:
    // The owned count of the row's bonus; 0 without a profile.
    int GetCount() const;

    int m_BonusType;
    CLabelExtWidget* m_CounterLabel = nullptr; // the children hold these
    CLabelExtWidget* m_Caption = nullptr;
    CLabelExtWidget* m_Description = nullptr;
    vx::gui::CImageWidget* m_Highlight = nullptr;
};

} // namespace game
