/*
 * Builds and draws the square marker that stands for one block near its scene object. The
 * constructor fixes the corner once, so the marker does not follow an object that moves later.
 * UpdateHover stores the hover state and the tooltip position, and DrawTooltip reads them, so
 * pointer moves must reach the marker before a tooltip can show. The tooltip text is the block's
 * id, converted from UTF-8 both when it is measured and when it is drawn.
 */
#include "qe/scripts/Cheat.h"

#include "qe/objects/SceneObject.h"
#include "qe/scripts/BlockBase.h"
#include "vx/core/Color.h"
#include "vx/graphics/Quad.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/TextRender.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace qe::scripts
{

namespace
{

constexpr vx::core::CColor AvailableColor(255, 255, 255, 255);
constexpr vx::core::CColor UnavailableColor(200, 0, 0, 255);
constexpr vx::core::CColor EdgeColor(0, 0, 0, 255);
constexpr vx::core::CColor TooltipTextColor(255, 255, 255, 255);
constexpr vx::core::CColor TooltipBackgroundColor(0, 0, 0, 255);
// The box the tooltip text is measured in.
constexpr vx::graphics::CTextRect TooltipArea{0, 0, 1000, 100};

// Where the n-th further marker on one object goes, from the first: left, right, up, down, then on it.
constexpr std::array<std::array<int32_t, 2>, 5> StackOffsets{{
    {0, 0},
    {-CCheat::StackStep, 0},
    {CCheat::StackStep, 0},
    {0, -CCheat::StackStep},
    {0, CCheat::StackStep},
}};

// A marker's corner, held so that its far side is an int32 too.
int32_t HeldCorner(int64_t corner)
{
    // Keeping Side in reserve lets Contains and DrawBox compute m_X + Side in int32 without
    // overflow.
    constexpr int64_t Farthest = std::numeric_limits<int32_t>::max() - CCheat::Side;
    return static_cast<int32_t>(std::clamp(corner, -Farthest, Farthest));
}

// Tooltips are measured without a device; the game draws them with its renderer's own text render.
vx::graphics::CTextRender& MeasuringTextRender()
{
    static vx::graphics::CTextRender s_TextRender;
    return s_TextRender;
}

} // namespace

// Without an object the constructor logs the block's id and returns before it sets a corner. The
// marker keeps a pointer to the block, so the block must outlive it.
CCheat::CCheat(CBlockBase& block, CSceneObject* object, bool available, int32_t stacked)
    : m_Block(&block), m_Object(object), m_Available(available)
{
    if (!object)
    {
        const std::string id(block.GetId());
        vx::misc::ReportMessage(vx::misc::LogInfo, "CCheat ctr", "Can't find scene object in block '%s'!",
                                id.c_str());
        return;
    }
    // A video's marker stays at the origin.
    int32_t x = 0;
    int32_t y = 0;
    if (object->GetType() != ObjectType::Video)
    {
        const vx::core::CVector2 position = object->GetPosition();
        x = vx::misc::SaturateToInt32(position.X - 12.0f, 0);
        y = vx::misc::SaturateToInt32(position.Y - 12.0f, 0);
    }
    // A negative count, or one past the end of the table, gets no offset: with five entries,
    // stacked 4 moves the marker down, while 5 puts it on the object again.
    if (stacked >= 0 && size_t(stacked) < StackOffsets.size())
    {
        // The sum is made in 64 bits, because a saturated coordinate plus a step could leave the
        // int32 range before HeldCorner limits it.
        m_X = HeldCorner(int64_t{x} + StackOffsets[size_t(stacked)][0]);
        m_Y = HeldCorner(int64_t{y} + StackOffsets[size_t(stacked)][1]);
        return;
    }
    m_X = HeldCorner(x);
    m_Y = HeldCorner(y);
}

bool CCheat::Contains(const vx::core::CVector2& point) const
{
    // The left and top edges belong to the marker and the right and bottom ones do not, so two
    // markers that share an edge do not both contain a point on it.
    return float(m_X) <= point.X && point.X < float(m_X + Side) && float(m_Y) <= point.Y &&
           point.Y < float(m_Y + Side);
}

bool CCheat::UpdateHover(const vx::core::CVector2& point, const vx::graphics::CFont& font)
{
    m_Hovered = Contains(point);
    if (!m_Hovered)
        return false;
    // The tooltip starts at the pointer and stays there if the text cannot be measured.
    m_TooltipX = vx::misc::SaturateToInt32(point.X, 0);
    m_TooltipY = vx::misc::SaturateToInt32(point.Y, 0);
    const std::u16string text = vx::misc::Utf8ToWide(m_Block->GetId());
    vx::graphics::CTextSize size;
    if (MeasuringTextRender().GetTextSize(font, text.c_str(), uint32_t(text.size()), TooltipArea, 0, size))
    {
        // The tooltip moves above the pointer only if its top stays greater than 0. With the
        // pointer at 300 and a height of 20 it goes to 280; at 15 the result would be -5, so it
        // stays at 15. The width is handled alike, to the left.
        if (int64_t{m_TooltipY} - size.height > 0)
            m_TooltipY -= size.height;
        if (int64_t{m_TooltipX} - size.width > 0)
            m_TooltipX -= size.width;
    }
    return true;
}

void CCheat::DrawBox(vx::graphics::CRenderer& renderer) const
{
    const float left = float(m_X);
    const float top = float(m_Y);
    const float right = float(m_X + Side);
    const float bottom = float(m_Y + Side);
    const vx::graphics::CQuad quad{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    renderer.FillQuad(quad, m_Available ? AvailableColor : UnavailableColor);
    // The remainder closes the outline: for i = 3 the line runs from the last corner back to
    // corner 0.
    for (size_t i = 0; i < quad.size(); ++i)
        renderer.DrawLine(quad[i], quad[(i + 1) % quad.size()], EdgeColor);
}

void CCheat::DrawTooltip(vx::graphics::CRenderer& renderer, const vx::graphics::CFont& font) const
{
    if (!m_Hovered)
        return;
    renderer.DrawString(font, vx::misc::Utf8ToWide(m_Block->GetId()), float(m_TooltipX), float(m_TooltipY),
                        TooltipTextColor, TooltipBackgroundColor);
}

} // namespace qe::scripts
