/*
 * Checks how a strip image is cut into the pieces of a table's grid lines and where those pieces
 * are placed. CutStrip fills the grid's pieces, PlaceBody and PlaceTitle turn column widths, row
 * heights, visible height and scroll into a list of placements, and Draw renders such a list.
 * Placements depend on the size of the pieces, so a strip must be cut before anything is placed.
 * Most checks compare the list in order, since later placements are drawn over earlier ones.
 */
#include "vx/gui/TableGrid.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace vx::test
{
namespace
{

namespace gfx = platform::gfx;
using gui::CTableGrid;
using Placements = std::vector<CTableGrid::SPlacement>;

// A grid cut from a strip of fifteen 8-px frames, 8 px high: every piece 6 x 8.
class guiTableGrid : public testing::Test
{
protected:
    // 120 / 15 gives frames of 8 px, each trimmed to 6 px. Tests that cut another strip replace
    // these pieces.
    guiTableGrid() { m_Grid.CutStrip(graphics::CImage(m_Rendering.Still(120, 8))); }

    // Visible is the height of the shown area, which fixes the outer edges. Scroll is added to the
    // y of the inner lines, so a negative value moves the body up.
    Placements Body(const std::vector<float>& columns, const std::vector<float>& rows, float visible,
                    float scroll) const
    {
        Placements out;
        m_Grid.PlaceBody({columns, rows, visible, scroll}, out);
        return out;
    }

    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{gfx::Backend::Recording};
    CTableGrid m_Grid;
};

// The set drops repeats, so it tells which pieces occur but not how often. Compare the list's size
// as well where the count matters.
std::set<int> PiecesOf(const Placements& placements)
{
    std::set<int> pieces;
    for (const CTableGrid::SPlacement& placement : placements)
        pieces.insert(placement.m_Piece);
    return pieces;
}

// The piece number is added to each message because the callers loop over many placements.
void ExpectPlacement(const CTableGrid::SPlacement& placement, int piece, float x, float y, float w, float h)
{
    EXPECT_EQ(placement.m_Piece, piece);
    EXPECT_FLOAT_EQ(placement.m_Rect.m_X, x) << piece;
    EXPECT_FLOAT_EQ(placement.m_Rect.m_Y, y) << piece;
    EXPECT_FLOAT_EQ(placement.m_Rect.m_Width, w) << piece;
    EXPECT_FLOAT_EQ(placement.m_Rect.m_Height, h) << piece;
}

TEST_F(guiTableGrid, EachPieceIsItsFrameLessAPixelOnEitherSide)
{
    for (int i = 0; i < CTableGrid::PieceCount; ++i)
    {
        const graphics::CPixelRect source = m_Grid.GetPiece(static_cast<CTableGrid::Piece>(i)).GetSourceRect();
        // Frame i starts at 8 * i and loses one pixel on the left and one on the right. Piece 3,
        // for example, is cut from x = 25 with a width of 6.
        EXPECT_EQ(source, (graphics::CPixelRect{static_cast<int16_t>(1 + 8 * i), 0, 6, 8})) << i;
    }
}

TEST_F(guiTableGrid, AStripTooNarrowForItsFramesMakesNoPiecesAndSaysSoOnce)
{
    // Both widths give whole frames of 2 px (30 / 15 and 44 / 15 rounded down), and trimming two
    // pixels leaves nothing.
    for (const uint16_t width : {30, 44})
    {
        // A fresh capture for each width, so that the count of one covers a single cut and not one
        // message per piece.
        CLogCapture log;
        m_Grid.CutStrip(graphics::CImage(m_Rendering.Still(width, 8)));
        EXPECT_EQ(log.CountContaining("too narrow"), 1u) << width;
        for (int i = 0; i < CTableGrid::PieceCount; ++i)
        {
            // The fixture had already cut a good strip, so this also shows that a failed cut
            // clears the earlier pieces instead of keeping them.
            const graphics::CImage& piece = m_Grid.GetPiece(static_cast<CTableGrid::Piece>(i));
            EXPECT_EQ(piece.m_Texture, nullptr) << width << " " << i;
            EXPECT_EQ(piece.GetSourceRect(), graphics::CPixelRect{}) << width << " " << i;
        }
    }
    // The narrowest strip that leaves a pixel in each piece, and a missing image (no complaint).
    CLogCapture log;
    // 45 / 15 = 3 px per frame leaves 1 px after trimming. The crossing is frame 8, hence x = 8 *
    // 3 + 1 = 25.
    m_Grid.CutStrip(graphics::CImage(m_Rendering.Still(45, 8)));
    EXPECT_EQ(m_Grid.GetPiece(CTableGrid::Crossing).GetSourceRect(), (graphics::CPixelRect{25, 0, 1, 8}));
    m_Grid.CutStrip(graphics::CImage(static_cast<graphics::CTexture*>(nullptr)));
    EXPECT_EQ(m_Grid.GetPiece(CTableGrid::Crossing).m_Texture, nullptr);
    EXPECT_EQ(log.CountContaining("too narrow"), 0u);
}

TEST_F(guiTableGrid, TwoRowsOfThreeColumnsCentreTheInnerLinesOnTheirBoundaries)
{
    const Placements body = Body({50, 60, 70}, {20, 30}, 50, 0);
    struct SExpected
    {
        int piece;
        float x, y, w, h;
    };
    // The column boundaries are at 50 and 110, and half of a 6 px piece is taken off: 47 and 107.
    // The row boundary at 20 less half of 8 gives 16. Outer pieces lie inside the grid instead:
    // the right edge at 180 - 6 = 174, the bottom at 50 - 8 = 42. The order runs from inner lines
    // and crossings through edges and junctions to the corners, so the corners cover the line
    // ends.
    const SExpected expected[] = {
        {13, 0, 16, 180, 8},  {14, 47, 0, 6, 50},  {14, 107, 0, 6, 50}, {8, 47, 16, 6, 8},   {8, 107, 16, 6, 8},
        {9, 0, 0, 180, 8},    {10, 0, 42, 180, 8}, {11, 0, 0, 6, 50},   {12, 174, 0, 6, 50}, {5, 47, 0, 6, 8},
        {7, 47, 42, 6, 8},    {5, 107, 0, 6, 8},   {7, 107, 42, 6, 8},  {4, 0, 16, 6, 8},    {6, 174, 16, 6, 8},
        {0, 0, 0, 6, 8},      {1, 174, 0, 6, 8},   {3, 174, 42, 6, 8},  {2, 0, 42, 6, 8},
    };
    ASSERT_EQ(body.size(), std::size(expected));
    for (size_t i = 0; i < body.size(); ++i)
        ExpectPlacement(body[i], expected[i].piece, expected[i].x, expected[i].y, expected[i].w, expected[i].h);
}

TEST_F(guiTableGrid, ScrollingMovesOnlyTheInnerLinesCrossingsAndSideJunctions)
{
    const Placements still = Body({50, 60, 70}, {20, 30}, 50, 0);
    const Placements scrolled = Body({50, 60, 70}, {20, 30}, 50, -10);
    ASSERT_EQ(still.size(), scrolled.size());
    std::set<int> moved;
    for (size_t i = 0; i < still.size(); ++i)
    {
        // Comparing by index makes sense only while both lists hold the same pieces in the same
        // order, so this stops the test at the first mismatch.
        ASSERT_EQ(still[i].m_Piece, scrolled[i].m_Piece);
        EXPECT_FLOAT_EQ(still[i].m_Rect.m_X, scrolled[i].m_Rect.m_X);
        const float dy = scrolled[i].m_Rect.m_Y - still[i].m_Rect.m_Y;
        if (dy != 0.0f)
        {
            EXPECT_FLOAT_EQ(dy, -10.0f) << still[i].m_Piece;
            moved.insert(still[i].m_Piece);
        }
    }
    // The outer edges, the corners and the junctions at top and bottom are absent here: they frame
    // the visible area and must not scroll with the rows.
    EXPECT_EQ(moved, (std::set<int>{CTableGrid::LeftJunction, CTableGrid::RightJunction, CTableGrid::Crossing,
                                    CTableGrid::RowLine, CTableGrid::ColumnLine}));
}

TEST_F(guiTableGrid, OneCellHasOnlyItsEdgesAndCorners)
{
    const Placements body = Body({40}, {25}, 25, -3);
    // Eight placements and eight different pieces together mean that each edge and corner occurs
    // exactly once. With no inner boundary there is nothing for the scroll of -3 to move.
    EXPECT_EQ(body.size(), 8u);
    EXPECT_EQ(PiecesOf(body), (std::set<int>{0, 1, 2, 3, 9, 10, 11, 12}));
}

TEST_F(guiTableGrid, TheTitleRowHasItsOwnEdgesLineAndColumnLines)
{
    Placements title;
    const std::vector<float> columns = {50, 60, 70};
    const std::vector<float> rows = {20, 30, 30};
    // The 20 is the title's height. Its line is centred on that boundary at 20 - 4 = 16, and its
    // column lines are 20 px long, while the side edges run the full visible 50.
    m_Grid.PlaceTitle({columns, rows, 50, -10}, 20, title);
    struct SExpected
    {
        int piece;
        float x, y, w, h;
    };
    // The title's line and crossings stay put whatever the body's scroll.
    const SExpected expected[] = {
        {9, 0, 0, 180, 8},   {11, 0, 0, 6, 50},  {12, 174, 0, 6, 50}, {13, 0, 16, 180, 8}, {14, 47, 0, 6, 20},
        {8, 47, 16, 6, 8},   {14, 107, 0, 6, 20}, {8, 107, 16, 6, 8},  {4, 0, 16, 6, 8},    {6, 174, 16, 6, 8},
    };
    ASSERT_EQ(title.size(), std::size(expected));
    for (size_t i = 0; i < title.size(); ++i)
        ExpectPlacement(title[i], expected[i].piece, expected[i].x, expected[i].y, expected[i].w,
                        expected[i].h);
}

TEST_F(guiTableGrid, EmptyPiecesDrawNothing)
{
    // Frames of 2 px leave pieces without any width, so drawing must skip them even though the
    // table has rows and columns.
    m_Grid.CutStrip(graphics::CImage(m_Rendering.Still(30, 8)));
    const Placements body = Body({50, 60}, {20, 30}, 50, 0);
    m_Rendering.Drawn();
    m_Grid.Draw(m_Rendering.Renderer(), body);
    EXPECT_TRUE(m_Rendering.Drawn().empty());

    m_Grid.CutStrip(graphics::CImage(m_Rendering.Still(120, 8)));
    // The body is placed anew because the earlier list was computed from the empty pieces. This
    // half shows that the silence above came from the pieces and not from the recording.
    m_Grid.Draw(m_Rendering.Renderer(), Body({50, 60}, {20, 30}, 50, 0));
    EXPECT_FALSE(m_Rendering.Drawn().empty());
}

} // namespace
} // namespace vx::test
