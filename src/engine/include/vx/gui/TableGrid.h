#pragma once

#include "vx/graphics/FloatRect.h"
#include "vx/graphics/Image.h"

#include <span>
#include <vector>

namespace vx::graphics
{
class CRenderer;
}

namespace vx::gui
{

// The lines of a table: fifteen pieces cut from one strip image (corners, junctions, the crossing, the
// edges and the inner lines), stretched over rectangles around and between the cells. Inner lines sit
// centred on the boundary they mark; the edges and corners lie inside the grid rectangle (0, 0)-(W, V).
class CTableGrid
{
public:
    enum Piece
    {
        TopLeft = 0,
        TopRight = 1,
        BottomLeft = 2,
        BottomRight = 3,
        LeftJunction = 4,
        TopJunction = 5,
        RightJunction = 6,
        BottomJunction = 7,
        Crossing = 8,
        TopEdge = 9,
        BottomEdge = 10,
        LeftEdge = 11,
        RightEdge = 12,
        RowLine = 13,
        ColumnLine = 14,
        PieceCount = 15,
    };

    // A frame narrower than this leaves nothing once a pixel is dropped on either side.
    static constexpr int MinFrameWidth = 3;

    struct SPlacement
    {
        Piece m_Piece;
        graphics::CFloatRect m_Rect;
    };

    // The table's measures for one drawing pass.
    struct SMetrics
    {
        std::span<const float> m_ColumnWidths;
        std::span<const float> m_RowHeights;
        float m_VisibleHeight = 0.0f; // V: the height of the rows shown
        float m_Scroll = 0.0f;        // s: how far the body moved down (minus the scroll value)
    };

    // Pieces without texture: nothing drawn, size 0 x 0.
    CTableGrid();

    // Frame i of the strip's fifteen equal frames, one pixel dropped at its left and right. A strip too
    // narrow for that gives empty pieces (logged).
    void CutStrip(const graphics::CImage& strip);
    const graphics::CImage& GetPiece(Piece piece) const { return m_Pieces[piece]; }
    res::Result CollectDependencies(std::vector<IdString>& out);

    // The fixed title row of height `titleHeight` at the top: its edges, its line and the column lines
    // through it, in drawing order.
    void PlaceTitle(const SMetrics& metrics, float titleHeight, std::vector<SPlacement>& out) const;
    // Everything else, in drawing order: row lines, column lines, crossings, edges, edge junctions, corners.
    void PlaceBody(const SMetrics& metrics, std::vector<SPlacement>& out) const;
    void Draw(graphics::CRenderer& renderer, std::span<const SPlacement> placements) const;

private:
    float PieceWidth() const;
    float PieceHeight() const;

    std::vector<graphics::CImage> m_Pieces; // PieceCount, in Piece order
};

} // namespace vx::gui
