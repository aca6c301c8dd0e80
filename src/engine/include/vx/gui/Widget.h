#pragma once

#include "vx/gui/BaseWidget.h"

#include <cstdint>

namespace vx::gui
{

// The base of every widget that is not a window: a layer among its siblings, the events it listens to,
// its anchors and its focus.
class CWidget : public CBaseWidget
{
public:
    static constexpr uint32_t AnchorLeft = 0x1;
    static constexpr uint32_t AnchorRight = 0x2;
    static constexpr uint32_t AnchorTop = 0x4;
    static constexpr uint32_t AnchorBottom = 0x8;

    // Layer 0 is given one when the widget is added to a parent.
    explicit CWidget(uint32_t layer = 0, uint32_t eventMask = 0) : m_Layer(layer), m_EventMask(eventMask) {}

    uint32_t m_Layer; // compared unsigned
    uint32_t m_EventMask;
    uint32_t m_Anchors = AnchorLeft | AnchorTop;
    bool m_Focused = false;
};

} // namespace vx::gui
