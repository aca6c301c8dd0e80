/*
 * Checks that pixel and texel counts reach both the frame totals and the named items, and that
 * Roll moves only the totals on to the next slot.
 */
#include "vx/graphics/RenderStats.h"

#include <gtest/gtest.h>

namespace vx::graphics
{
namespace
{

TEST(RenderStatsTest, RollMovesTheTotalsButNotTheItems)
{
    CRenderStats& stats = CRenderStats::Instance();
    const IdString item("rolling_item");
    // The instance is shared by the whole process, so the item is compared with its earlier value,
    // and the first Roll opens an empty window.
    const float before = stats.GetPixelsOf(item)[0];
    stats.Roll();
    stats.AddPixels(10, item);
    stats.Roll();
    EXPECT_EQ(stats.GetPixels()[0], 0.0f);
    EXPECT_EQ(stats.GetPixels()[1], 10.0f);
    EXPECT_EQ(stats.GetPixelsOf(item)[0], before + 10.0f);
}

TEST(RenderStatsTest, AlternatingNamesAddToTheirOwnWindows)
{
    CRenderStats& stats = CRenderStats::Instance();
    const IdString a("alternate_a");
    const IdString b("alternate_b");
    stats.Roll();
    for (int i = 0; i < 5; ++i)
    {
        stats.AddTexels(1, a);
        stats.AddTexels(2, b);
    }
    EXPECT_EQ(stats.GetTexelsOf(a)[0], 5.0f);
    EXPECT_EQ(stats.GetTexelsOf(b)[0], 10.0f);
    EXPECT_EQ(stats.GetTexels()[0], 15.0f);
    EXPECT_EQ(stats.GetPixelsOf(a)[0], 0.0f) << "pixels and texels are separate";
}

} // namespace
} // namespace vx::graphics
