/*
 * Works out where the lines of a table go and draws them with small images cut from one strip.
 * CutStrip fills the pieces; PlaceTitle and PlaceBody then turn column widths, row heights and
 * scroll into a list of placements. Draw paints that list from first to last, so a later entry
 * covers an earlier one. Both placing methods add to the list they are given, and clearing it is
 * up to the caller.
 */
#include "vx/gui/TableGrid.h"

#include "WidgetImage.h"

#include "vx/misc/Log.h"

#include <numeric>

namespace vx::gui
{
namespace
{

constexpr const char* kLogCategory = "gui";

float Sum(std::span<const float> values)
{
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

} // namespace

// Draw and PieceWidth index m_Pieces directly, so it has its full length from the start.
CTableGrid::CTableGrid() : m_Pieces(PieceCount, NoImage()) {}

// The division drops any pixels left over at the right end. A strip that is too narrow turns every
// piece into NoImage.
void CTableGrid::CutStrip(const graphics::CImage& strip)
{
    const graphics::CImage::CSize size = graphics::CImage::GetSize(strip);
    const int frame = size.m_Width / PieceCount;
    if (strip.m_Texture && frame < MinFrameWidth)
        VX_LOG(kLogCategory, misc::LogWarning,
               "A grid strip of %d px is too narrow for %d frames of at least %d px: the table draws no lines",
               size.m_Width, static_cast<int>(PieceCount), MinFrameWidth);
    for (int i = 0; i < PieceCount; ++i)
    {
        graphics::CImage& piece = m_Pieces[i];
        if (frame < MinFrameWidth)
        {
            piece = NoImage();
            continue;
        }
        piece = strip;
        // Leaves out one pixel column on either side of a frame: with frames 16 wide, piece 0
        // takes 14 pixels from x 1 and piece 1 takes 14 from x 17.
        piece.SetSourceRect(1 + i * frame, 0, frame - 2, size.m_Height);
    }
}

res::Result CTableGrid::CollectDependencies(std::vector<IdString>& out)
{
    for (graphics::CImage& piece : m_Pieces)
    {
        if (piece.CollectDependencies(out, IdString()) != res::ResOk)
            return res::ResFailed;
    }
    return res::ResOk;
}

// CutStrip gives the pieces one size, so the top left one speaks for the rest.
float CTableGrid::PieceWidth() const
{
    return m_Pieces[TopLeft].GetSourceRect().m_Width;
}

float CTableGrid::PieceHeight() const
{
    return m_Pieces[TopLeft].GetSourceRect().m_Height;
}

// The line below the title is centred on its lower edge: a title 30 high with pieces 4 high puts
// it at y 28. The side edges run down the whole visible height.
void CTableGrid::PlaceTitle(const SMetrics& metrics, float titleHeight, std::vector<SPlacement>& out) const
{
    const float pw = PieceWidth();
    const float ph = PieceHeight();
    const float width = Sum(metrics.m_ColumnWidths);
    const float v = metrics.m_VisibleHeight;
    const float line = titleHeight - ph / 2;
    out.push_back({TopEdge, {0, 0, width, ph}});
    out.push_back({LeftEdge, {0, 0, pw, v}});
    out.push_back({RightEdge, {width - pw, 0, pw, v}});
    out.push_back({RowLine, {0, line, width, ph}});
    float x = 0.0f;
    for (size_t c = 0; c + 1 < metrics.m_ColumnWidths.size(); ++c)
    {
        x += metrics.m_ColumnWidths[c];
        out.push_back({ColumnLine, {x - pw / 2, 0, pw, titleHeight}});
        out.push_back({Crossing, {x - pw / 2, line, pw, ph}});
    }
    out.push_back({LeftJunction, {0, line, pw, ph}});
    out.push_back({RightJunction, {width - pw, line, pw, ph}});
}

// Inner lines move with the scroll, while the outer frame keeps to the visible height. Lines come
// first, then crossings, edges, junctions and corners, so each joint covers the lines that meet
// there.
void CTableGrid::PlaceBody(const SMetrics& metrics, std::vector<SPlacement>& out) const
{
    const float pw = PieceWidth();
    const float ph = PieceHeight();
    const float width = Sum(metrics.m_ColumnWidths);
    const float height = Sum(metrics.m_RowHeights);
    const float v = metrics.m_VisibleHeight;
    const float s = metrics.m_Scroll;

    // The inner lines: x of the line after each column but the last, y of the line after each row but
    // the last.
    std::vector<float> xs;
    std::vector<float> ys;
    float edge = 0.0f;
    for (size_t c = 0; c + 1 < metrics.m_ColumnWidths.size(); ++c)
        xs.push_back((edge += metrics.m_ColumnWidths[c]) - pw / 2);
    edge = 0.0f;
    // Centred on the row boundary: rows of 20, a scroll of -10 and pieces 4 high give 8, then 28.
    for (size_t r = 0; r + 1 < metrics.m_RowHeights.size(); ++r)
        ys.push_back(s + (edge += metrics.m_RowHeights[r]) - ph / 2);

    for (const float y : ys)
        out.push_back({RowLine, {0, y, width, ph}});
    for (const float x : xs)
        out.push_back({ColumnLine, {x, s, pw, height}});
    for (const float y : ys)
        for (const float x : xs)
            out.push_back({Crossing, {x, y, pw, ph}});
    out.push_back({TopEdge, {0, 0, width, ph}});
    out.push_back({BottomEdge, {0, v - ph, width, ph}});
    out.push_back({LeftEdge, {0, 0, pw, v}});
    out.push_back({RightEdge, {width - pw, 0, pw, v}});
    for (const float x : xs)
    {
        out.push_back({TopJunction, {x, 0, pw, ph}});
        out.push_back({BottomJunction, {x, v - ph, pw, ph}});
    }
    for (const float y : ys)
    {
        out.push_back({LeftJunction, {0, y, pw, ph}});
        out.push_back({RightJunction, {width - pw, y, pw, ph}});
    }
    out.push_back({TopLeft, {0, 0, pw, ph}});
    out.push_back({TopRight, {width - pw, 0, pw, ph}});
    out.push_back({BottomRight, {width - pw, v - ph, pw, ph}});
    out.push_back({BottomLeft, {0, v - ph, pw, ph}});
}

void CTableGrid::Draw(graphics::CRenderer& renderer, std::span<const SPlacement> placements) const
{
    for (const SPlacement& placement : placements)
    {
        const graphics::CImage& piece = m_Pieces[placement.m_Piece];
        piece.Draw(renderer, placement.m_Rect, piece.m_Transform);
    }
}

} // namespace vx::gui
