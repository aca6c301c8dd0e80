#pragma once

#include "vx/gui/Widget.h"
#include "vx/misc/Liveness.h"

#include <string>

namespace vx::gui
{
class CButtonWidget;
}

#include "vx/misc/Liveness.h"

namespace game
{

class CAward;

// The button's look and its input together, as the layout's "disabled" sets them.
void SetButtonEnabled(vx::gui::CButtonWidget& button, bool enabled);

// One award of the awards window (widget kind "award_item", built on the template "award_item"): its
// picture "award", name "name", description "desc", progress "progress" and "progress_label", and the
// button "get", which collects the prize once the award is complete, with "glow_effect" lit meanwhile. It
// reads the award of its id from the current player's awards.
class CAwardWidget : public vx::gui::CWidget
{
public:
    static const vx::IdString TemplateId;

    // The template first, then the element.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    CWidget* Clone() const override { return new CAwardWidget(*this); }
    // "pressed" from "get" collects the prize; every other event goes to the parent.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

    // The item shows the award of that id ("award1".."award15"); empty shows nothing.
    void SetAwardId(std::string awardId) { m_AwardId = std::move(awardId); }
    const std::string& GetAwardId() const { return m_AwardId; }
    bool CanCollect() const { return m_CanCollect; }
    // Redraws the item from its award.
    void Refresh();
    // Expires when the item is destroyed; the tutorial's hints watch it.
    vx::misc::CLiveness::Token GetLivenessToken() const { return m_Liveness.GetToken(); }

private:
    void Collect(vx::gui::CWidget* button);
    CAward* FindAward() const;

    std::string m_AwardId;
    bool m_CanCollect = false;
    vx::misc::CLiveness m_Liveness;
};

} // namespace game
