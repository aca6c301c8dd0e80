#pragma once

#include "vx/gui/BaseWidget.h"

#include <cstdint>
#include <string_view>

namespace vx::gui
{

// The base of every widget that is not a window: a layer among its siblings, the events it listens to,
// its anchors and its focus. Named events and focus requests go up to the parent.
class CWidget : public CBaseWidget
{
public:
    static constexpr uint32_t AnchorLeft = 0x1;
    static constexpr uint32_t AnchorRight = 0x2;
    static constexpr uint32_t AnchorTop = 0x4;
    static constexpr uint32_t AnchorBottom = 0x8;
    static constexpr uint32_t AnchorAll = AnchorLeft | AnchorRight | AnchorTop | AnchorBottom;

    // Layer 0 is given one when the widget is added to a parent.
    explicit CWidget(const IdString& id = IdString(), uint32_t layer = 0, uint32_t eventMask = 0,
                     uint32_t anchors = AnchorLeft | AnchorTop);
    // Adds the layer, the event mask and the anchors to the base's copy; the copy has no focus.
    CWidget(const CWidget& other);

    // The parent's, plus the position; the position alone without a parent.
    core::CVector2 GetAbsolutePosition(bool acrossWindows) const override;
    void SetFocus(CWidget* widget) override;
    void OnEvent(std::string_view name, CWidget* sender) override;
    // The base's, then "layer".
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    CWidget* Clone() const override { return new CWidget(*this); }
    virtual void SetFocused(bool focused) { m_Focused = focused; }
    // The anchor rules: each axis keeps both margins (stretching), the far margin, or scales with the
    // parent when neither bit is set.
    virtual void OnParentResized(float oldParentWidth, float oldParentHeight);

    // Tells the parent, which re-sorts its children at its next Update.
    void SetLayer(uint32_t layer);
    // A named event of this widget on its parent; nothing without a parent.
    void RaiseEvent(std::string_view name);
    // The event mask ORed with every descendant's, whatever their flags.
    uint32_t GetSubtreeEventMask() const;

    uint32_t m_Layer; // compared unsigned, so -1 is the top
    uint32_t m_EventMask;
    uint32_t m_Anchors;
    bool m_Focused = false;
};

} // namespace vx::gui
