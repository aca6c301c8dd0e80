#include "GameOnXvfb.h"
#include "ScreenPlaces.h"

#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace game::test::xvfb;

// The 2732 x 1536 background clip "menu_back" stands centred on the screen; its windmill image turns by
// itself, 512 x 512 around (1982, 816) of the clip.
constexpr int kBackLeft = (2730 - 2732) / 2;
constexpr SArea kMill = {kBackLeft + 1982 - 256, 816 - 256, kBackLeft + 1982 + 256, 816 + 256};
// The nested meadow's sky band, where the sun's glow pulses and two birds cross.
constexpr SArea kSky = {0, 0, 2730, 560};
// Its field band, where the pollen drifts, the butterfly loops and the farm sign swings.
constexpr SArea kField = {0, 1320, 2730, 1536};
// "message_label" with the player's name at the top of the menu's column: inside the sky band, but the birds
// reach it only some 5.4 s after the menu opened, later than the grabs of the still parts.
constexpr SArea kName = {kCentreX - 400, 120, kCentreX + 400, 120 + 120};
// The six buttons below it; each breathes about its centre, 8 px taller and 6 px narrower at mid-breath.
constexpr SArea kButtons = {kButtonLeft, kButtonTop - 4, kButtonLeft + 560,
                            kButtonTop + 5 * kButtonStep + 112 + 4};

// The parts of the menu that move by themselves and are left out of the still-part comparison.
bool Moving(int halfX, int halfY)
{
    return Touches(kMill, halfX, halfY, 2) || Touches(kButtons, halfX, halfY, 2) ||
           Touches(kField, halfX, halfY, 2) ||
           (Touches(kSky, halfX, halfY, 2) && !Touches(kName, halfX, halfY, -2));
}

TEST(MainMenuWindowOnXvfb, TheGameOpensInAWindowOnTheMenuWhoseWindmillTurnsUnderALivelySkyOverALivelyField)
{
    SWindowedGame started;
    ASSERT_NE(started.m_Window, 0u) << "no " << kClientWidth << " x " << kClientHeight << " window";
    // The meadow has faded in; the last grab still comes before the birds reach the player's name.
    std::this_thread::sleep_for(2s);
    std::vector<uint8_t> grabs[3];
    grabs[0] = started.Grab();
    // Neither gap nor their sum is a multiple of the windmill's 720 ms turn or the 2.4 s breath; two pairs of
    // grabs cannot both fall on moments of the breath that mirror each other.
    std::this_thread::sleep_for(500ms);
    grabs[1] = started.Grab();
    std::this_thread::sleep_for(800ms);
    grabs[2] = started.Grab();
    for (const std::vector<uint8_t>& grab : grabs)
        ASSERT_EQ(grab.size(), size_t(kHalfWidth) * kHalfHeight * 4);

    EXPECT_GT(Changes(grabs[0], grabs[1], kMill), 100u);
    EXPECT_GT(Changes(grabs[0], grabs[1], kSky), 100u);
    EXPECT_GT(Changes(grabs[0], grabs[1], kField), 100u);
    EXPECT_GT(std::max(Changes(grabs[0], grabs[1], kButtons), Changes(grabs[1], grabs[2], kButtons)), 100u);

    // Each button's middle, clear of its breath, shows the fill; "more_games_button" stays hidden without a
    // link, so the meadow shows through its place.
    const struct
    {
        const char* m_Button;
        bool m_Shown;
    } buttons[] = {{"play_button", true}, {"settings_button", true},    {"awards_button", true},
                   {"profiles", true},    {"more_games_button", false}, {"exit_button", true}};
    for (int row = 0; row < 6; ++row)
    {
        const int top = kButtonTop + row * kButtonStep;
        const double fill =
            ButtonFill(grabs[0], {kButtonLeft + 40, top + 24, kButtonLeft + 560 - 40, top + 112 - 24});
        if (buttons[row].m_Shown)
            EXPECT_GT(fill, 0.5) << buttons[row].m_Button;
        else
            EXPECT_LT(fill, 0.05) << buttons[row].m_Button;
    }

    // The still parts: the meadow's hills, barn, trees and fence and the player's name.
    const std::vector<uint8_t> still = StillParts(grabs[0], Moving);
    for (const std::vector<uint8_t>& grab : grabs)
    {
        EXPECT_TRUE(StillParts(grab, Moving) == still);
        EXPECT_TRUE(vx::test::MatchesGolden("main_menu_window", StillParts(grab, Moving), kHalfWidth,
                                            kHalfHeight, "x11 window", ""));
    }

    EXPECT_EQ(started.m_Game->Terminate(), 0);
    const std::string log = started.m_Game->Log();
    EXPECT_EQ(log.find("][3]: "), std::string::npos) << log;
    size_t at = 0;
    for (const char* line : {"app init...", "app init complete...", "Init custom widgets...",
                             "Load levels...", "change screen mode complete"})
    {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << line << "\" after the lines before it:\n" << log;
    }
}

// The middle of the screen, where the menu's column stands and every window it opens covers it.
constexpr SArea kMiddle = {kCentreX - 400, 300, kCentreX + 400, 1200};

// The options, the awards and the profile window each open over the menu from its button, and Escape takes
// each away again, so the next button is the menu's.
TEST(MainMenuWindowOnXvfb, OptionsAwardsAndProfilesOpenTheirWindowsAndEscapeLeavesEach)
{
    SWindowedGame started;
    ASSERT_NE(started.m_Window, 0u) << "no " << kClientWidth << " x " << kClientHeight << " window";
    std::this_thread::sleep_for(2s);
    const std::vector<uint8_t> menu = started.Grab();
    ASSERT_EQ(menu.size(), size_t(kHalfWidth) * kHalfHeight * 4);
    for (const auto& [button, row] : {std::pair{"settings_button", 1}, std::pair{"awards_button", 2},
                                      std::pair{"profiles", 3}})
    {
        ClickAt(started.m_Display, started.m_Window, kCentreX, kButtonTop + row * kButtonStep + 56);
        ParkPointer(started.m_Display);
        std::this_thread::sleep_for(2s);
        const std::vector<uint8_t> opened = started.Grab();
        ASSERT_EQ(opened.size(), menu.size());
        EXPECT_GT(Changes(menu, opened, kMiddle), 60000u) << button << " opens its window";
        PressKey(started.m_Display, started.m_Window, XK_Escape);
        std::this_thread::sleep_for(1500ms);
    }
    // The exit status is not looked at: the leak checker of the sanitised build may report what the system's
    // message-bus library keeps after the keys, which is not ours.
    started.m_Game->Terminate();
    const std::string log = started.m_Game->Log();
    EXPECT_EQ(log.find("][3]: "), std::string::npos) << log;
}

// The quit question, 1200 x 560 in the middle of the screen, less its rounded corners.
constexpr SArea kQuestion = {kCentreX - 600 + 16, 768 - 280 + 16, kCentreX + 600 - 16, 768 + 280 - 16};

// The question stands still over the dimmed menu, whose moving parts around it are left out.
bool MovingAroundTheQuestion(int halfX, int halfY)
{
    return (Moving(halfX, halfY) || Touches(kName, halfX, halfY, 2)) && !Touches(kQuestion, halfX, halfY, -2);
}

TEST(MainMenuWindowOnXvfb, EscapeAsksWhetherToQuitAndTheGameKeepsRunning)
{
    SWindowedGame started;
    ASSERT_NE(started.m_Window, 0u) << "no " << kClientWidth << " x " << kClientHeight << " window";
    std::this_thread::sleep_for(2s);
    PressKey(started.m_Display, started.m_Window, XK_Escape);
    std::this_thread::sleep_for(1500ms);
    const std::vector<uint8_t> grab = started.Grab();
    ASSERT_EQ(grab.size(), size_t(kHalfWidth) * kHalfHeight * 4);

    EXPECT_TRUE(vx::test::MatchesGolden("main_menu_quit_question", StillParts(grab, MovingAroundTheQuestion),
                                        kHalfWidth, kHalfHeight, "x11 window", ""));
    EXPECT_TRUE(started.m_Game->Running());
    EXPECT_EQ(started.m_Game->Terminate(), 0);
}

// Without settings the game covers the screen, and it remembers the player it made for the next start.
TEST(MainMenuWindowOnXvfb, AFirstStartCoversTheScreenAndRemembersItsPlayer)
{
    vx::test::CTempDir temp;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    for (int start = 0; start < 2; ++start)
    {
        CGameProcess game(temp.Path());
        ASSERT_TRUE(game.Started());
        XWindowAttributes attributes{};
        ASSERT_NE(WaitForWindow(display, 1920, attributes), 0u);
        EXPECT_EQ(attributes.width, 1920);
        EXPECT_EQ(attributes.height, 1080);
        EXPECT_EQ(game.Terminate(), 0);
        EXPECT_EQ(game.Log().find("][3]: "), std::string::npos) << game.Log();

        const std::vector<fsys::path> folders = ProfileFolders(temp.Path());
        ASSERT_EQ(folders.size(), 1u) << "start " << start;
        const std::string uid = folders[0].stem().string();
        const std::string profile = vx::test::ReadTextFile(folders[0] / "profile.json");
        EXPECT_NE(profile.find("\"name\" : \"Player\""), std::string::npos);
        EXPECT_NE(profile.find("\"progress\" : 90"), std::string::npos);
        const std::string settings = vx::test::ReadTextFile(UserData(temp.Path()) / "saves" / "settings.xml");
        EXPECT_NE(settings.find("fullscreen=\"true\""), std::string::npos) << settings;
        EXPECT_NE(settings.find("current_profile_uid=\"" + uid + "\""), std::string::npos) << settings;
    }
    XCloseDisplay(display);
}

// The parts of the farm that move by themselves in play.
bool MovingOnTheFarm(int halfX, int halfY)
{
    return Touches(kMenuButton, halfX, halfY, 2) || Touches(kMeadowLife, halfX, halfY, 2) ||
           Touches(kMedals, halfX, halfY, 2) || Touches(kGoalsTable, halfX, halfY, 2);
}

// The well's water bar under the well, and a point of the meadow clear of the animals' start.
constexpr SArea kWaterBar = {800, 470, 960, 530};
constexpr int kMeadowX = 1300, kMeadowY = 1200;

// The first player's hint points at level 1's marker with a swinging arrow, and the closed marker on the
// lower road is still settling under the hint's darkening when the map is grabbed.
constexpr SArea kHintArrow = {kMarkerOneX - 160, kMarkerOneY - 160, kMarkerOneX + 160, kMarkerOneY + 160};
constexpr SArea kLowerMarker = {1300, 1220, 1430, 1350};

bool MovingOnTheMap(int halfX, int halfY)
{
    return Touches(kMarkerOne, halfX, halfY, 2) || Touches(kHintArrow, halfX, halfY, 2) ||
           Touches(kLowerMarker, halfX, halfY, 2);
}

// Play opens the map at its lower end under the first hint, which a click takes away; level 1's marker opens
// its start-level window, whose "play" opens level 1 with its start-level dialog; its button brings the farm
// in under the level's head-up display, its clock counting, and the level saves itself into the player's
// folder as play begins; a click on the meadow plants grass from the well; Escape opens the in-game menu,
// whose "map" (after a yes) saves the level and returns to the map, which offers to continue it; yes restores
// the farm without the start dialog.
TEST(MainMenuWindowOnXvfb, PlayOpensTheMapThenTheStartDialogThenTheFarmWithItsHudAndItsMenuLeadsBackToTheMap)
{
    SWindowedGame started;
    ASSERT_NE(started.m_Window, 0u) << "no " << kClientWidth << " x " << kClientHeight << " window";
    std::this_thread::sleep_for(2s);
    const std::vector<uint8_t> menu = started.Grab();
    ASSERT_EQ(menu.size(), size_t(kHalfWidth) * kHalfHeight * 4);
    ClickAt(started.m_Display, started.m_Window, kCentreX, kButtonTop + 56);
    ParkPointer(started.m_Display);
    // The loading, then the map with the comics over it, and once they are left the first player's hint.
    std::this_thread::sleep_for(6s);
    SkipComics(started.m_Display, started.m_Window);
    const std::vector<uint8_t> map = started.Grab();
    ASSERT_EQ(map.size(), menu.size());
    EXPECT_TRUE(vx::test::MatchesGolden("map_window", StillParts(map, MovingOnTheMap), kHalfWidth, kHalfHeight,
                                        "x11 window", ""));
    // The hint takes the first click, wherever it lands, and goes.
    ClickAt(started.m_Display, started.m_Window, kCentreX, 768);
    std::this_thread::sleep_for(1s);
    ClickAt(started.m_Display, started.m_Window, kMarkerOneX, kMarkerOneY, 30ms); // a tap
    ParkPointer(started.m_Display);
    // The marker's pulse, then its start-level window.
    std::this_thread::sleep_for(3s);
    const std::vector<uint8_t> startWindow = started.Grab();
    ASSERT_EQ(startWindow.size(), menu.size());
    EXPECT_GT(Changes(map, startWindow, kStartLevelWindow), 1000u) << "the start-level window shows";
    ClickAt(started.m_Display, started.m_Window, kStartLevelPlayX, kStartLevelPlayY);
    ParkPointer(started.m_Display);
    // Its hide effect, the loading and the window's darkening, then the start dialog, which waits for the
    // player.
    std::this_thread::sleep_for(10s);
    const std::vector<uint8_t> dialog = started.Grab();
    ASSERT_EQ(dialog.size(), menu.size());
    EXPECT_GT(Changes(map, dialog, kStartDialog), 1000u) << "the start dialog shows";
    ClickAt(started.m_Display, started.m_Window, kCentreX, kStartDialogPlayY);
    // Back to the corner, off the depot, which would show its hover look.
    ParkPointer(started.m_Display);
    // The HUD's slide, the intro's drops and the depot's landing: the still parts stand still once they
    // have, a busy machine given half a minute.
    std::vector<uint8_t> grabs[3];
    std::this_thread::sleep_for(4s);
    grabs[0] = started.Grab();
    for (auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;)
    {
        std::this_thread::sleep_for(1s);
        std::vector<uint8_t> next = started.Grab();
        const size_t size = size_t(kHalfWidth) * kHalfHeight * 4;
        // Settled once the clock counts (play has begun) and the still parts stand still.
        const bool settled = next.size() == size && grabs[0].size() == size &&
                             Changes(grabs[0], next, kMenuButton) > 20u &&
                             StillParts(next, MovingOnTheFarm) == StillParts(grabs[0], MovingOnTheFarm);
        grabs[0] = std::move(next);
        if (settled)
            break;
    }
    std::this_thread::sleep_for(500ms);
    grabs[1] = started.Grab();
    std::this_thread::sleep_for(800ms);
    grabs[2] = started.Grab();
    for (const std::vector<uint8_t>& grab : grabs)
        ASSERT_EQ(grab.size(), size_t(kHalfWidth) * kHalfHeight * 4);

    // The clock has counted at least one second over the grabs.
    EXPECT_GT(Changes(grabs[0], grabs[2], kMenuButton), 20u);
    // The still parts: the meadow around the chickens' field, the well, the depot, the buy buttons and the
    // money.
    const std::vector<uint8_t> still = StillParts(grabs[0], MovingOnTheFarm);
    for (const std::vector<uint8_t>& grab : grabs)
    {
        EXPECT_TRUE(StillParts(grab, MovingOnTheFarm) == still);
        EXPECT_TRUE(vx::test::MatchesGolden("farm_level_window", StillParts(grab, MovingOnTheFarm),
                                            kHalfWidth, kHalfHeight, "x11 window", ""));
    }

    const std::vector<fsys::path> folders = ProfileFolders(started.m_Temp.Path());
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(fsys::exists(folders[0] / "1.json"));
    // A click on the meadow plants a patch of grass from the well's water: the water bar falls.
    const std::vector<uint8_t> beforePlanting = started.Grab();
    ClickAt(started.m_Display, started.m_Window, kMeadowX, kMeadowY);
    ParkPointer(started.m_Display);
    std::this_thread::sleep_for(1s);
    EXPECT_GT(Changes(beforePlanting, started.Grab(), kWaterBar), 4u) << "the water bar falls";

    const std::vector<uint8_t> beforeMenu = started.Grab();
    PressKey(started.m_Display, started.m_Window, XK_Escape);
    std::this_thread::sleep_for(2s);
    // Escape has opened the in-game menu over the farm.
    const std::vector<uint8_t> inGameMenu = started.Grab();
    EXPECT_GT(Changes(beforeMenu, inGameMenu, kGameMenu), 1000u);

    // "map", then yes: the level is saved and the map shows again, offering to continue it.
    ClickAt(started.m_Display, started.m_Window, kCentreX, kGameMenuMapY);
    std::this_thread::sleep_for(2s);
    ClickAt(started.m_Display, started.m_Window, kQuestionYesX, kQuestionYesY);
    ParkPointer(started.m_Display);
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(fsys::exists(folders[0] / "1.json"));
    const std::vector<uint8_t> offer = started.Grab();
    EXPECT_GT(Changes(inGameMenu, offer, kGameMenu), 1000u) << "the in-game menu and the farm have gone";

    // Its yes: the saved level comes back without its start dialog, the farm as it was.
    ClickAt(started.m_Display, started.m_Window, kQuestionYesX, kQuestionYesY);
    ParkPointer(started.m_Display);
    std::this_thread::sleep_for(10s);
    const std::vector<uint8_t> restored = started.Grab();
    std::this_thread::sleep_for(1200ms);
    const std::vector<uint8_t> later = started.Grab();
    ASSERT_EQ(later.size(), dialog.size());
    EXPECT_GT(Changes(dialog, later, kStartDialog), 1000u) << "no start dialog";
    EXPECT_GT(Changes(restored, later, kMenuButton), 20u) << "the restored level's clock counts";

    EXPECT_TRUE(started.m_Game->Running());
    EXPECT_EQ(started.m_Game->Terminate(), 0);
    const std::string log = started.m_Game->Log();
    EXPECT_EQ(log.find("][3]: "), std::string::npos) << log;
}

} // namespace
