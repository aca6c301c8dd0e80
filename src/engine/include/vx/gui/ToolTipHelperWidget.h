#pragma once

#include "vx/gui/Widget.h"

#include <cstdint>
#include <string>

namespace vx::gui
{

// The invisible child that gives its parent a tool-tip: it covers the parent, watches the pointer and,
// once the pointer has rested on it for more than HoverDelayMs, asks the top window to show the text 30
// units below the resting point; it asks for it to be hidden when the pointer leaves. At most one request
// per hover, and none while a modal window lies above the helper's own window.
class CToolTipHelperWidget final : public CWidget
{
public:
    static constexpr uint32_t HoverDelayMs = 500;
    static constexpr int32_t OffsetBelowPointer = 30;

    CToolTipHelperWidget();

    // Hit-tested moves inside start the clock; listener moves outside hide or cancel. Never takes a move.
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    // Anchored on all sides, so that it keeps covering its parent.
    void SetParent(CBaseWidget* parent) override;
    void OnUpdate() override;
    CWidget* Clone() const override { return new CToolTipHelperWidget(*this); }

    // String references ("$12") expanded.
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return m_Text; }
    bool IsShown() const { return m_Shown; }

private:
    CToolTipHelperWidget(const CToolTipHelperWidget& other) = default;

    uint32_t m_HoverStart = 0; // time stamp, ms; 0 while not hovering
    bool m_Shown = false;
    Point m_HoverPoint;
    std::u16string m_Text;
};

} // namespace vx::gui
