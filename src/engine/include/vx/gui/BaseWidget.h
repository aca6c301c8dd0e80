#pragma once

#include "vx/misc/RefCountedObj.h"

#include <cstdint>

namespace vx::graphics
{
class CRenderer;
}

namespace vx::gui
{

// A node of the widget tree.
class CBaseWidget : public vx::misc::CRefCountedObj
{
public:
    static constexpr uint32_t FlagDisabled = 0x2;
    static constexpr uint32_t FlagDetached = 0x8; // removed at the next update

    // The per-frame update of this widget and its children.
    virtual void Update() {}
    // Draws the widget and its visible children.
    virtual void Draw(graphics::CRenderer& /*renderer*/) {}

    uint32_t m_Flags = 0;
};

} // namespace vx::gui
