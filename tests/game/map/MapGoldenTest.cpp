#include "MapFixture.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

using MapGolden = CMapFixture;

// Levels 1 to 3 won with gold, silver and bronze: their medals, level 4 current, the map at its lower end.
TEST_F(MapGolden, ThreeLevelsWonWithGoldSilverAndBronze)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    Win(1, 2);
    Win(2, 1);
    Win(3, 0);
    OpenMap();
    Play(320); // the current marker's clip settles into its breath
    EXPECT_TRUE(MatchesGolden("game/map"));
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 3) << line.category << ": " << line.text;
}

} // namespace
} // namespace game::test
