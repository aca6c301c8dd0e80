#include "Game/UI/AimDialog.h"
#include "Game/UI/GameWindow.h"

#include "Game/LevelObjects.h"
#include "Game/LevelView.h"

#include "vx/gui/InputKeys.h"

#include "FarmLevelGoldenFixture.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// Level 1 of the built game folder in its game window with the packages "main_package", "main" and "game",
// the game's configuration, tables and kinds, the player "Player" and silent sounds, on headless OpenGL and
// a clock of the test's own.
class GoalsDialogGolden : public CFarmLevelGoldenFixture
{
protected:
    // Frames of 16 ms.
    void Frames(int count) { Play(count * 16); }
};

// Level 1 under way, its goals dialog open over it: the title, the money goal met at the set-up with its
// tick, the animals' goal open with its numbers over the line, and the ok button.
TEST_F(GoalsDialogGolden, LevelOnesGoalsDialogMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ShowLevel(1);
    ASSERT_TRUE(PlayUntilStarted());
    Frames(120);
    m_Window->GetLevelView().ShowGoals();
    ASSERT_NE(dynamic_cast<CAimDialog*>(m_Window->GetModal().Get()), nullptr);
    // The show effect runs out and the tick has played.
    Frames(90);
    EXPECT_TRUE(MatchesGolden("game/level_goals_dialog"));
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
