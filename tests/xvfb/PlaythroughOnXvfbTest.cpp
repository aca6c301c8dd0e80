#include "GameOnXvfb.h"
#include "ScreenPlaces.h"

#include "support/GoldenImage.h"
#include "support/TextFiles.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace game::test::xvfb;

// The end-level dialog, 1400 x 1100 centred on the screen, less its rounded corners; its medal with the
// stars' burst and the new-time stamp play their clips; "continue_button" at its foot.
constexpr SArea kEndDialog = {kCentreX - 700 + 16, kCentreY - 550 + 16, kCentreX + 700 - 16, kCentreY + 550 - 16};
constexpr SArea kEndMedal = {kCentreX - 700 - 20, kCentreY - 550 + 50, kCentreX - 700 + 460, kCentreY - 550 + 530};
constexpr SArea kEndNewTime = {kCentreX - 700 + 620, kCentreY - 550 + 420, kCentreX - 700 + 1220,
                               kCentreY - 550 + 620};
constexpr int kContinueY = kCentreY - 550 + 960 + 52;

// The middle of the first player's hint window, clear of its "skip_tutorial".
constexpr int kHintWindowX = 500, kHintWindowY = 150;
// The whole screen.
constexpr SArea kEverything = {0, 0, 2730, 1536};
// Level 1's marker with its medal, and the marker of level 2, new, then breathing.
constexpr SArea kMarkerTwo = {kMarkerOneX - 700, kMarkerOneY - 420, kMarkerOneX - 300, kMarkerOneY - 20};

// Only the start-level window, which stands still, is compared; the map around it moves.
bool AroundTheStartLevelWindow(int halfX, int halfY)
{
    return !Touches(kStartLevelWindow, halfX, halfY, -2);
}

// Only the end dialog's still parts are compared.
bool AroundTheEndDialog(int halfX, int halfY)
{
    return !Touches(kEndDialog, halfX, halfY, -2) || Touches(kEndMedal, halfX, halfY, 2) ||
           Touches(kEndNewTime, halfX, halfY, 2);
}

// The developer's overlay at the top right, whose frame rate follows the machine's load.
constexpr SArea kDebugOverlay = {2480, 0, 2730, 80};

// The map's markers play their clips and the developer's overlay counts; the rest of the map stands still.
bool MarkersOfTheMap(int halfX, int halfY)
{
    return Touches(kMarkerOne, halfX, halfY, 2) || Touches(kMarkerTwo, halfX, halfY, 2) ||
           Touches(kDebugOverlay, halfX, halfY, 2);
}

// A fresh player in the window of a game folder with the developer's cheats on: Play, the comics left, the hint clicked
// level 1's marker, its start-level window's "play", the start dialog's play, S to win, the end dialog's
// button, level 1's dialogue clicked through on the map; then Escape and yes back to the menu, Escape and
// yes to quit. The profile the game wrote keeps level 1 complete.
TEST(PlaythroughOnXvfb, AFreshPlayerWinsLevelOneByItsCheatAndTheProfileKeepsItAfterTheQuit)
{
    SWindowedGame started(std::string("1"));
    ASSERT_NE(started.m_Window, 0u) << "no " << kClientWidth << " x " << kClientHeight << " window";
    Display* const display = started.m_Display;
    const Window window = started.m_Window;
    std::this_thread::sleep_for(2s);
    const std::vector<uint8_t> menu = started.Grab();
    ASSERT_EQ(menu.size(), kGrabSize);

    ClickAt(display, window, kCentreX, kButtonTop + 56);
    ParkPointer(display);
    // The loading, then the map with the comics over it, and once they are left the first player's hint,
    // which takes a click on its window.
    ASSERT_FALSE(started.WaitForChange(menu, kEverything, 100000, 30s, 3s).empty()) << "the map shows";
    SkipComics(display, window);
    ClickAt(display, window, kHintWindowX, kHintWindowY);
    ParkPointer(display);
    std::this_thread::sleep_for(2s);

    const std::vector<uint8_t> map = started.Grab();
    ASSERT_EQ(map.size(), kGrabSize);
    ClickAt(display, window, kMarkerOneX, kMarkerOneY, 30ms); // a tap
    ParkPointer(display);
    // The marker's pulse, then its start-level window.
    const std::vector<uint8_t> startWindow = started.WaitForButton(kStartLevelPlayX, kStartLevelPlayY, 10s, 1s);
    ASSERT_EQ(startWindow.size(), kGrabSize) << "the start-level window shows";
    EXPECT_TRUE(vx::test::MatchesGolden("playthrough_start_level_window",
                                        StillParts(startWindow, AroundTheStartLevelWindow), kHalfWidth,
                                        kHalfHeight, "x11 window", ""));

    // Its hide effect, then the loading, the window's darkening and the start dialog, which waits.
    ClickAt(display, window, kStartLevelPlayX, kStartLevelPlayY);
    ParkPointer(display);
    const std::vector<uint8_t> dialog = started.WaitForButton(kCentreX, kStartDialogPlayY, 30s, 1s);
    ASSERT_EQ(dialog.size(), kGrabSize) << "the start dialog shows";
    // Its play slides the HUD in; the clock counts once play has begun.
    ClickAt(display, window, kCentreX, kStartDialogPlayY);
    ParkPointer(display);
    const std::vector<uint8_t> farm = started.WaitForChange(dialog, kStartDialog, 20000, 30s, 4s);
    ASSERT_EQ(farm.size(), kGrabSize) << "the start dialog goes";
    ASSERT_FALSE(started.WaitForChange(farm, kMenuButton, 20, 30s, 0ms).empty()) << "the clock counts";
    PressKey(display, window, XK_S);

    const std::vector<uint8_t> end = started.WaitForButton(kCentreX, kContinueY, 10s, 3s);
    ASSERT_EQ(end.size(), kGrabSize) << "the end dialog shows";
    EXPECT_TRUE(vx::test::MatchesGolden("playthrough_end_dialog", StillParts(end, AroundTheEndDialog),
                                        kHalfWidth, kHalfHeight, "x11 window", ""));

    // Back on the map, whose bubbles tell level 1's dialogue, one click a phrase.
    ClickAt(display, window, kCentreX, kContinueY);
    ParkPointer(display);
    std::this_thread::sleep_for(5s);
    for (int phrase = 0; phrase < 2; ++phrase)
    {
        ClickAt(display, window, kCentreX, kCentreY);
        ParkPointer(display);
        std::this_thread::sleep_for(2s);
    }
    const std::vector<uint8_t> back = started.Grab();
    ASSERT_EQ(back.size(), kGrabSize);
    EXPECT_TRUE(vx::test::MatchesGolden("playthrough_map_after_level_one", StillParts(back, MarkersOfTheMap),
                                        kHalfWidth, kHalfHeight, "x11 window", ""));

    // Escape asks whether to leave the map, yes returns to the menu; there Escape asks whether to quit, and
    // yes quits.
    for (int question = 0; question < 2; ++question)
    {
        PressKey(display, window, XK_Escape);
        std::this_thread::sleep_for(2s);
        ClickAt(display, window, kQuestionYesX, kQuestionYesY);
        ParkPointer(display);
        std::this_thread::sleep_for(3s);
    }
    // It leaves by itself. Its status is not checked: in the sanitized build the leak check at exit reports
    // what the system's D-Bus library keeps, which makes it 1.
    EXPECT_NE(started.m_Game->WaitForExit(20s), -1) << "the game quits";

    const std::string log = started.m_Game->Log();
    EXPECT_EQ(log.find("][3]: "), std::string::npos) << log;
    const std::vector<fsys::path> folders = ProfileFolders(started.m_Temp.Path());
    ASSERT_EQ(folders.size(), 1u);
    const std::string profile = vx::test::ReadTextFile(folders[0] / "profile.json");
    EXPECT_NE(profile.find("\"comics_shown\" : true"), std::string::npos) << profile;
    EXPECT_NE(profile.find("\"last_level\" : 1"), std::string::npos) << profile;
    EXPECT_NE(profile.find("\"complete_levels_count\" : 1"), std::string::npos) << profile;
}

} // namespace
