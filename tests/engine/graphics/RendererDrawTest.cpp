/*
 * Checks the vertices that CRenderer's draw calls put out: positions, texture coordinates, colours
 * and their number. A test draws through m_Renderer and then takes the result with Drawn(), which
 * returns what was drawn since its previous call, so one test can compare several draws. A plain
 * rectangle arrives as six vertices, index 0 being its top left corner and index 5 its bottom
 * right one. Where a draw should have no effect, the tests also look at the batcher's vertex count
 * and desired state. Clip, colour and transform live in the renderer between draws, so the order
 * of the calls within a test matters.
 */
#include "vx/graphics/Renderer.h"

#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/res/ImageAssetDesc.h"

#include "support/TestImageDescs.h"
#include "support/TestRendering.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

// Draws on the recording device, inspected through the vertices the device receives.
class RendererDrawTest : public ::testing::Test
{
protected:
    const CTexture* Still(uint16_t width, uint16_t height) { return m_Rendering.Still(width, height); }
    const CTexture* Animation(std::string_view children) { return m_Rendering.Animation(children); }
    std::vector<CVertex> Drawn() { return m_Rendering.Drawn(); }

    // Declared ahead of the two references because members are initialised in declaration order
    // and both are taken from this object.
    test::CTestRendering m_Rendering{gfx::Backend::Recording};
    CRenderer& m_Renderer = m_Rendering.Renderer();
    CGraphicsFactory& m_Factory = m_Rendering.Factory();
};

constexpr core::CColor s_White;

// A colour with alpha 0 makes a draw return before it hands anything to the batcher. The additive
// mode is set in the context first, so a draw that got as far as passing on its state would show
// up as a changed blend mode.
TEST_F(RendererDrawTest, InvisibleColoursChangeNoBatcherState)
{
    const CTexture* texture = Still(16, 16);
    m_Renderer.GetContext().SetBlendMode(BlendAdditive);
    CD3D9Batcher& batcher = m_Renderer.GetBatcher();
    const BlendMode before = batcher.GetDesiredBlendMode();
    const auto draws = [&](const core::CColor& color)
    {
        m_Renderer.DrawTexture(texture, {0, 0, 16, 16}, 0, color);
        m_Renderer.DrawTextureQuad(texture, {{{0, 0}, {16, 0}, {16, 16}, {0, 16}}}, 0, color);
        m_Renderer.DrawTextureTiled(texture, {0, 0, 64, 64}, 0, color);
        m_Renderer.FillQuad({{{0, 0}, {16, 0}, {16, 16}, {0, 16}}}, color);
        m_Renderer.DrawLine({0, 0}, {10, 10}, color);
    };
    // Alpha 0 comes first from the draw's own colour and then from the renderer's current colour
    // with an opaque argument. The two are multiplied, so either one is enough to make the draw
    // invisible.
    draws(core::CColor(255, 255, 255, 0));
    m_Renderer.SetColor(core::CColor(255, 255, 255, 0));
    draws(s_White);
    EXPECT_EQ(batcher.GetVertexCount(), 0u);
    EXPECT_EQ(batcher.GetDesiredBlendMode(), before);
    EXPECT_EQ(batcher.GetDesiredStage(0).m_Texture, nullptr);
    EXPECT_TRUE(Drawn().empty());

    // The counterpart with a visible colour: now the additive mode and the texture do arrive.
    // Without it, the checks above would also pass if the batcher never took over any state.
    m_Renderer.SetColor(s_White);
    m_Renderer.DrawTexture(texture, {0, 0, 16, 16}, 0, s_White);
    EXPECT_EQ(batcher.GetDesiredBlendMode(), BlendAdditive);
    EXPECT_NE(batcher.GetDesiredStage(0).m_Texture, nullptr);
    EXPECT_EQ(Drawn().size(), 6u);
}

// Pins down the vertex layout of a rectangle and how the draw's colour combines with the current
// one.
TEST_F(RendererDrawTest, RectangleVerticesAndColours)
{
    const CTexture* texture = Still(16, 16);
    m_Renderer.SetColor(core::CColor(255, 255, 255, 200));
    m_Renderer.DrawTexture(texture, {10, 20, 30, 40}, 0, s_White);
    m_Renderer.DrawTexture(texture, {10, 20, 30, 40}, 0, core::CColor(255, 255, 255, 128));
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    // Columns are x, y, u, v. The destination is x, y, width, height, so the right edge is 10 + 30
    // = 40 and the bottom edge 20 + 40 = 60. Half a pixel is then subtracted, giving 39.5 and
    // 59.5, because Direct3D 9 places pixel centres on whole coordinates. The triangles share the
    // diagonal from the bottom left to the top right corner.
    const float expected[6][4] = {{9.5f, 19.5f, 0, 0}, {39.5f, 19.5f, 1, 0}, {9.5f, 59.5f, 0, 1},
                                  {9.5f, 59.5f, 0, 1}, {39.5f, 19.5f, 1, 0}, {39.5f, 59.5f, 1, 1}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].specular, 0u);
    }
    // v[0] starts the first draw and v[6] the second. The alpha is the top byte: 200 is 0xC8, and
    // 128 * 200 / 255 is about 100.4, stored as 100 or 0x64.
    EXPECT_EQ(v[0].diffuse, 0xC8FFFFFFu); // all 255: the stack's top as it is
    EXPECT_EQ(v[6].diffuse, 0x64FFFFFFu); // 128 * 200 / 255
}

// A still texture has one picture, so frame number 7 gives the same vertices as frame 0 and is not
// treated as out of range.
TEST_F(RendererDrawTest, StillTextureIgnoresTheFrame)
{
    const CTexture* texture = Still(16, 16);
    m_Renderer.DrawTexture(texture, {0, 0, 16, 16}, 0, s_White);
    const std::vector<CVertex> first = Drawn();
    m_Renderer.DrawTexture(texture, {0, 0, 16, 16}, 7, s_White);
    const std::vector<CVertex> seventh = Drawn();
    ASSERT_EQ(first.size(), seventh.size());
    // Comparing the raw bytes covers all the vertex fields at once, the colours included.
    EXPECT_EQ(std::memcmp(first.data(), seventh.data(), first.size() * sizeof(CVertex)), 0);
}

// A frame may store just the used piece of its cell. The draw has to put that piece where it sits
// in the cell and must not stretch it over the whole destination.
TEST_F(RendererDrawTest, TrimmedFrameIsPlacedInsideTheDestination)
{
    // Frame 0 is a 16 by 8 piece that belongs at 8, 4 in a 32 by 32 cell. Drawn 64 by 64,
    // everything doubles: the offset becomes 16, 8 and the size 32, 16.
    const CTexture* texture =
        Animation(R"(<image_size width="64" height="32"/><frames width="32" height="32">)"
                  R"(<frame x="0" y="0" width="16" height="8" draw_x="8" draw_y="4"/>)"
                  R"(<frame x="32" y="0"/></frames><sequence type="loop">)"
                  R"(<frame number="0" delay="10"/><frame number="1" delay="10"/></sequence>)");
    m_Renderer.DrawTexture(texture, {100, 50, 64, 64}, 0, s_White);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // Offsets scale with the destination (64 / 32), the size with the frame (16 / 32, 8 / 32).
    EXPECT_EQ(v[0].x, 100 + 16 - 0.5f);
    EXPECT_EQ(v[0].y, 50 + 8 - 0.5f);
    EXPECT_EQ(v[5].x, 100 + 16 + 32 - 0.5f);
    EXPECT_EQ(v[5].y, 50 + 8 + 16 - 0.5f);
    // Texture coordinates are fractions of the whole 64 by 32 image, not of the frame: 16 / 64 and
    // 8 / 32 are both 0.25.
    EXPECT_EQ(v[5].u, 0.25f);
    EXPECT_EQ(v[5].v, 0.25f);
}

// Both texture paths, rectangle and free quad, must drop a shape that the clip removes completely
// and leave no vertices behind.
TEST_F(RendererDrawTest, FullyClippedDrawsPushNothing)
{
    const CTexture* texture = Still(16, 16);
    // The clip keeps the top left 50 by 50 pixels, while both shapes begin at 100, 100.
    m_Renderer.GetContext().IntersectClip({0, 0}, {50, 0}, {50, 50}, {0, 50});
    m_Renderer.DrawTexture(texture, {100, 100, 20, 20}, 0, s_White);
    m_Renderer.DrawTextureQuad(texture, {{{100, 100}, {120, 100}, {120, 120}, {100, 120}}}, 0, s_White);
    EXPECT_EQ(m_Renderer.GetBatcher().GetVertexCount(), 0u);
    // With clipping switched off the same rectangle comes through whole, so it was the clip that
    // held it back and not the position or the texture.
    m_Renderer.m_ClippingDisabled = true;
    m_Renderer.DrawTexture(texture, {100, 100, 20, 20}, 0, s_White);
    EXPECT_EQ(Drawn().size(), 6u);
}

// FillQuad moves outside corners onto the window's edge: with a 256 by 144 window, x goes from -50
// to 0 and from 300 to 256, y from -40 to 0 and from 200 to 144. The exact comparison also shows
// that these positions do not carry the half pixel shift of the textured draws.
TEST_F(RendererDrawTest, FillQuadOutsideTheWindowIsSqueezedOntoTheBorder)
{
    m_Renderer.FillQuad({{{-50, -40}, {300, -40}, {300, 200}, {-50, 200}}}, core::CColor(255, 0, 0, 255));
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    for (const CVertex& vertex : v)
    {
        EXPECT_TRUE(vertex.x == 0.0f || vertex.x == 256.0f) << vertex.x;
        EXPECT_TRUE(vertex.y == 0.0f || vertex.y == 144.0f) << vertex.y;
        EXPECT_EQ(vertex.diffuse, 0xFFFF0000u);
        EXPECT_EQ(vertex.u, 0.0f);
    }
}

// The source rectangle is in pixels as x, y, width, height. A width of 0 stands for the whole
// first frame, even when the position and height are set as in the first call.
TEST_F(RendererDrawTest, PartWithZeroWidthUsesTheWholeFirstFrame)
{
    const CTexture* still = Still(40, 20);
    m_Renderer.DrawTexturePart(still, {0, 0, 10, 10}, {10, 5, 0, 10}, s_White);
    m_Renderer.DrawTexturePart(still, {0, 0, 10, 10}, {10, 5, 20, 10}, s_White);
    const CTexture* anim =
        Animation(R"(<image_size width="64" height="32"/>)" + test::FrameStrip(32, 32, {10, 10}, "loop"));
    m_Renderer.DrawTexturePart(anim, {0, 0, 10, 10}, {0, 0, 0, 0}, s_White);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 18u);
    // v[5], v[11] and v[17] are the bottom right corners of the three draws. The second part runs
    // from 10 / 40 to 30 / 40 in u and from 5 / 20 to 15 / 20 in v, hence 0.25 to 0.75. The last
    // one ends at 32 / 64 in u, as the strip holds two frames side by side.
    EXPECT_EQ(v[5].u, 1.0f);
    EXPECT_EQ(v[5].v, 1.0f);
    EXPECT_EQ(v[6].u, 0.25f);
    EXPECT_EQ(v[6].v, 0.25f);
    EXPECT_EQ(v[11].u, 0.75f);
    EXPECT_EQ(v[11].v, 0.75f);
    EXPECT_EQ(v[17].u, 0.5f);
    EXPECT_EQ(v[17].v, 1.0f);
}

// A free quad is drawn as four triangles around a centre point, which spreads the texture more
// evenly over a skewed shape than two triangles would. The centre is where the lines joining the
// midpoints of opposite sides cross. For the skewed case these run from 30, 10 to 50, 50 and from
// 20, 30 to 60, 30, and they meet at 40, 30.
TEST_F(RendererDrawTest, QuadFansAroundTheBimediansCrossing)
{
    const CTexture* texture = Still(16, 16);
    struct Case
    {
        const char* name;
        CQuad quad;
        core::CVector2 centre;
    };
    const Case cases[] = {
        {"skewed", {{{10, 10}, {50, 10}, {70, 50}, {30, 50}}}, {40, 30}},
        // Parallel bimedians: the fan turns around the top edge's midpoint.
        {"flat", {{{0, 10}, {10, 10}, {20, 10}, {30, 10}}}, {5, 10}},
    };
    for (const Case& c : cases)
    {
        m_Renderer.DrawTextureQuad(texture, c.quad, 0, s_White);
        const std::vector<CVertex> v = Drawn();
        ASSERT_EQ(v.size(), 12u) << c.name;
        // Every third vertex is the centre again and carries the middle of the texture.
        for (int triangle = 0; triangle < 4; ++triangle)
        {
            EXPECT_EQ(v[triangle * 3].x, c.centre.X - 0.5f) << c.name;
            EXPECT_EQ(v[triangle * 3].y, c.centre.Y - 0.5f) << c.name;
            EXPECT_EQ(v[triangle * 3].u, 0.5f) << c.name;
        }
        // (centre, p0, p3), (centre, p1, p0), ...
        EXPECT_EQ(v[1].x, c.quad[0].X - 0.5f) << c.name;
        EXPECT_EQ(v[2].x, c.quad[3].X - 0.5f) << c.name;
        EXPECT_EQ(v[4].x, c.quad[1].X - 0.5f) << c.name;
        // v[7] belongs to the third triangle, (centre, p2, p1), so it is p2, the corner with
        // texture coordinates 1, 1.
        EXPECT_EQ(v[7].u, 1.0f) << c.name;
        EXPECT_EQ(v[7].v, 1.0f) << c.name;
    }
}

// Tiling cuts the 60 by 30 texture into three by three cells of 20 by 10. Corners appear once at
// their own size, and the middle column repeats to fill what is left between them.
TEST_F(RendererDrawTest, TilingKeepsCornersAndRepeatsEdgesInOrder)
{
    const CTexture* texture = Still(60, 30);
    m_Renderer.DrawTextureTiled(texture, {0, 0, 60, 30}, 0, s_White);
    EXPECT_EQ(Drawn().size(), 6u) << "one stretched cell";

    // Of the 150 pixels the two corner columns take 40. The other 110 hold five full middle cells
    // and one of 10 pixels, which makes eight columns, and the height of 30 gives three rows.
    m_Renderer.DrawTextureTiled(texture, {0, 0, 150, 30}, 0, s_White);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 3u * 8 * 6);
    const float lefts[8] = {0, 20, 40, 60, 80, 100, 120, 130};
    const float rights[8] = {20, 40, 60, 80, 100, 120, 130, 150};
    const float tops[3] = {0, 10, 20};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 8; ++column)
        {
            // Cells arrive row by row and from left to right within a row, six vertices each.
            // Overlapping or blended tiles depend on this order.
            const CVertex* cell = &v[(row * 8 + column) * 6];
            EXPECT_FLOAT_EQ(cell[0].x, lefts[column] - 0.5f) << row << ", " << column;
            EXPECT_FLOAT_EQ(cell[5].x, rights[column] - 0.5f) << row << ", " << column;
            EXPECT_FLOAT_EQ(cell[0].y, tops[row] - 0.5f) << row << ", " << column;
        }
    }
    // The partial cell takes the start of the middle column's source: 10 of its 20 pixels.
    const CVertex* partial = &v[6 * 6];
    // In the first row the partial cell is column 6. Its source starts at 20 / 60 and ends at 30 /
    // 60, and the corner after it still ends at the texture's right edge.
    EXPECT_FLOAT_EQ(partial[0].u, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(partial[5].u, 0.5f);
    EXPECT_FLOAT_EQ(v[7 * 6 + 5].u, 1.0f);
}

// With cells of 20 by 10 this destination would need 250 million columns and 500 million rows.
// Tiling gives up at such sizes and draws the texture once, stretched, instead of looping over the
// cells.
TEST_F(RendererDrawTest, ATilingOfMoreCellsThanAnyScreenShowsIsDrawnStretched)
{
    const CTexture* texture = Still(60, 30);
    m_Renderer.DrawTextureTiled(texture, {0, 0, 5e9f, 5e9f}, 0, s_White);
    const std::vector<CVertex> v = Drawn();
    // The quad is still clipped to the window, which may add corners, so the count is bounded and
    // not fixed at six.
    EXPECT_FALSE(v.empty());
    EXPECT_LE(v.size(), 6u * 8) << "one quad, however the clip cuts it";
}

// Sizes that would give a cell of no width, or a cell count that is not a number or is infinite,
// end the draw early. For the tiled pixel part a source width of 0 means nothing to draw, unlike
// DrawTexturePart, where it selects the whole frame.
TEST_F(RendererDrawTest, TilingWithoutSourceSpanDrawsNothing)
{
    const CTexture* texture = Still(60, 30);
    // The source range is left, top, right, bottom as fractions; here it starts and ends at u 0.5.
    m_Renderer.DrawTexturePartTiled(texture, {0, 0, 150, 30}, {0.5f, 0, 0.5f, 1}, s_White);
    m_Renderer.DrawTexturePartTiled(texture, {0, 0, NAN, 30}, {0, 0, 1, 1}, s_White);
    m_Renderer.DrawTexturePartTiled(texture, {0, 0, INFINITY, 30}, {0, 0, 1, 1}, s_White);
    m_Renderer.DrawTexturePixelPartTiled(texture, {0, 0, 150, 30}, {0, 0, 0, 30}, s_White);
    EXPECT_TRUE(Drawn().empty());
}

// Draws through a clip with as many corners as eight nested squares can give, since each corner
// adds vertices to each shape that is cut.
TEST_F(RendererDrawTest, WorstCaseClipStaysInsideTheDrawBuffer)
{
    // Eight rotated squares narrow the clip to a 32-sided polygon.
    CRenderContext& context = m_Renderer.GetContext();
    for (int i = 0; i < 8; ++i)
    {
        core::CMatrix3 rotation;
        // The squares turn by 11.25 degrees each, from 0 to 78.75, so no two share a side
        // direction and all 8 * 4 sides can take part in the outline.
        rotation.SetRotation(static_cast<float>(i) * std::numbers::pi_v<float> / 16.0f);
        core::CMatrix3 placed = rotation;
        // Elements 6 and 7 hold the translation; it puts the squares in the middle of the 256 by
        // 144 window, where the clip outline fits without being cut by the edges.
        placed.m[6] = 128;
        placed.m[7] = 72;
        context.SetTransform(placed);
        context.IntersectClip({-60, -60}, {60, -60}, {60, 60}, {-60, 60});
    }
    // If the clip had kept fewer corners, the draws below would no longer test the large case.
    ASSERT_GE(context.GetClip().Count(), 30);
    // The clip was built under the transforms active at each IntersectClip call and stays as it
    // is. Going back to the identity lets the shapes below be given in window coordinates.
    context.SetTransform(core::CMatrix3());
    const CTexture* texture = Still(16, 16);
    m_Renderer.DrawTextureQuad(texture, {{{0, 0}, {256, 0}, {256, 144}, {0, 144}}}, 0, s_White);
    m_Renderer.DrawTexture(texture, {0, 0, 256, 144}, 0, s_White);
    m_Renderer.FillQuad({{{0, 0}, {256, 0}, {256, 144}, {0, 144}}}, s_White);
    // More than 270 vertices over three draws means over 30 triangles per draw on average,
    // compared with two to four without the clip.
    EXPECT_GT(Drawn().size(), 3u * 3 * 30);
}

// Effects and video show a part of a loose surface through a descriptor of that rectangle.
TEST_F(RendererDrawTest, ATextureOverARectangleOfALooseSurfaceDrawsThatPart)
{
    CSurface* surface = m_Factory.CreateSurface(64, 32, false);
    ASSERT_NE(surface, nullptr);
    const CTexture part(surface, MakeSurfaceDescriptor(*surface, {16, 8, 32, 16}).release(), nullptr);
    // The surface is still read below. Releasing it does not delete it on the spot; the factory
    // does that in its Update(), which does not run here.
    surface->Release();
    EXPECT_EQ(part.GetWidth(), 32);
    EXPECT_EQ(part.GetHeight(), 16);
    // The descriptor keeps the size of the whole surface next to the part's own 32 by 16. Texture
    // coordinates are divided by the former: 16 / 64 to 48 / 64, and 8 / 32 to 24 / 32.
    EXPECT_EQ(part.m_Data->GetImageSize(), res::CXmlSize(64, 32));
    EXPECT_EQ(part.m_Data->GetInternalFormat(), surface->GetFormat());

    m_Renderer.DrawTexture(&part, {0, 0, 32, 16}, 0, s_White);
    const std::vector<CVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // The rectangle's corners, as fractions of the surface.
    EXPECT_EQ((std::array{v[0].u, v[0].v, v[5].u, v[5].v}), (std::array{0.25f, 0.25f, 0.75f, 0.75f}));
}

// A surface made without render target use cannot be drawn into. Selecting it is remembered in
// m_RenderTarget, but the batcher keeps the target it had.
TEST_F(RendererDrawTest, RenderTargetSurfaceSelectsItsTexture)
{
    CSurface* target = m_Factory.CreateSurface(32, 32, true);
    CSurface* plain = m_Factory.CreateSurface(32, 32, false);
    CD3D9Batcher& batcher = m_Renderer.GetBatcher();
    m_Renderer.SetRenderTarget(target);
    EXPECT_EQ(batcher.GetDesiredRenderTarget(), target->GetDeviceTexture());
    m_Renderer.SetRenderTarget(plain);
    EXPECT_EQ(batcher.GetDesiredRenderTarget(), target->GetDeviceTexture());
    EXPECT_EQ(m_Renderer.m_RenderTarget, plain);
    // Null takes the target off the batcher, here before the surfaces are released.
    m_Renderer.SetRenderTarget(nullptr);
    EXPECT_EQ(batcher.GetDesiredRenderTarget(), nullptr);
    target->Release();
    plain->Release();
}

} // namespace
} // namespace vx::graphics
