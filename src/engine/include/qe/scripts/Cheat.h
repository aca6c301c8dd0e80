#pragma once

#include "vx/core/Vector2.h"

#include <cstdint>

namespace vx::graphics
{
class CFont;
class CRenderer;
} // namespace vx::graphics

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

class CBlockBase;

// One developer marker: a 25 x 25 box over the scene object a block reacts to, white while the block is
// available and red while it is not; hovering shows the block's id beside the pointer. Its place is fixed
// when it is made.
class CCheat
{
public:
    static constexpr int32_t Side = 25;
    // How far a marker moves aside for each marker already on its object.
    static constexpr int32_t StackStep = 27;

    // `stacked` is how many markers already stand on the object; a missing object is reported and the box
    // stays at the origin.
    CCheat(CBlockBase& block, CSceneObject* object, bool available, int32_t stacked);

    bool Contains(const vx::core::CVector2& point) const;
    // Hovered when the point is inside; the tooltip then sits beside the point, measured in the font.
    bool UpdateHover(const vx::core::CVector2& point, const vx::graphics::CFont& font);
    void DrawBox(vx::graphics::CRenderer& renderer) const;
    void DrawTooltip(vx::graphics::CRenderer& renderer, const vx::graphics::CFont& font) const;

    CBlockBase& GetBlock() const { return *m_Block; }
    CSceneObject* GetObject() const { return m_Object; }
    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    bool IsHovered() const { return m_Hovered; }

private:
    CBlockBase* m_Block;
    CSceneObject* m_Object;
    bool m_Available;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    bool m_Hovered = false;
    int32_t m_TooltipX = 0;
    int32_t m_TooltipY = 0;
};

} // namespace qe::scripts
