#pragma once

#include "vx/gui/Widget.h"

#include <cstdint>
#include <vector>

namespace vx::gui
{

class CButtonWidget;
class CImageWidget;

// A row of tab buttons over a stack of panels of one size, or a column of them on the left, with a
// background behind the panels. Pressing a tab shows its panel, hides the others and raises
// "panel_selected". The selected tab's button is disabled and drawn over every other; each other tab over
// the ones after it, so that overlapping tabs read from the first.
class CTabWidget : public CWidget
{
public:
    struct STab
    {
        misc::CPtr<CButtonWidget> m_Button;
        misc::CPtr<CWidget> m_Panel;
    };

    static constexpr int32_t NoTab = -1;

    explicit CTabWidget(const IdString& id = IdString());
    ~CTabWidget() override;

    // Nothing for an index that is not a tab's, or the selected one.
    void SelectTab(int32_t index);
    // "panel_selected" to the parent.
    virtual void RaiseChanged();

    // The last panel with its button beside or above it; (0, 0) without tabs.
    core::CVector2 GetContentSize() const override;
    void OnEvent(std::string_view name, CWidget* sender) override;
    // The "tab_template" keys, each "tab" of the element's "tabs", then "selected" and the base keys. An
    // element without tabs reads nothing of its own.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    // A tab widget is not copied.
    CWidget* Clone() const override { return nullptr; }
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    misc::CPtr<CImageWidget> m_Back; // behind the panels; null without tabs
    std::vector<STab> m_Tabs;
    int32_t m_Selected = NoTab;
    float m_TabOffsetLeft = 0.0f;   // from the start of the strip to the first tab
    float m_TabOffsetRight = 0.0f;  // room after the last tab when the panels are sized
    float m_TabOffsetBottom = 0.0f; // how far the background reaches under the strip
    bool m_AlignmentLeft = false;   // a column of tabs on the left instead of a row on top

private:
    // All panels take one size: the room beside the strip or the background's, or the largest panel's.
    void ArrangePanels();
    // The layer of an unselected tab: the first highest.
    uint32_t TabLayer(size_t index) const;
    void PlaceBackground();
};

} // namespace vx::gui
