#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

namespace fsys = std::filesystem;
using namespace std::chrono_literals;

// The game asks for a 2730 x 1536 client (1536 high, the 1920 x 1080 work area's ratio clamped to 1.77777).
// Fitted to the frameless 1920 x 1080 work area less the window's border allowance it becomes
// 1905 x 1065; the width then follows the work area's aspect: 1065 * 1920 / 1080 = 1893.3, and the
// game's whole-pixel rounding of the virtual width (2730 / 1536 * 1065) gives 1892.
constexpr int kClientWidth = 1892;
constexpr int kClientHeight = 1065;
constexpr float kScaleX = float(kClientWidth) / 2730;
constexpr float kScaleY = float(kClientHeight) / 1536;

// A rectangle of the 2730 x 1536 virtual screen, right and bottom exclusive.
struct SArea
{
    int m_Left, m_Top, m_Right, m_Bottom;
};

// Whether the client pixels a pixel of the half-size grab stands for touch the area grown by `slack` client
// pixels (shrunk for a negative slack), which absorbs the filtering at its edges.
bool Touches(const SArea& area, int halfX, int halfY, int slack)
{
    const int x = halfX * 2, y = halfY * 2;
    return x + 1 >= area.m_Left * kScaleX - slack && x < area.m_Right * kScaleX + slack &&
           y + 1 >= area.m_Top * kScaleY - slack && y < area.m_Bottom * kScaleY + slack;
}

// The 2732 x 1536 background clip "menu_back" stands centred on the screen; its windmill image turns by
// itself, 512 x 512 around (1982, 816) of the clip.
constexpr int kBackLeft = (2730 - 2732) / 2;
constexpr SArea kMill = {kBackLeft + 1982 - 256, 816 - 256, kBackLeft + 1982 + 256, 816 + 256};
// The nested meadow's sky band, where the sun's glow pulses and two birds cross.
constexpr SArea kSky = {0, 0, 2730, 560};
// Its field band, where the pollen drifts, the butterfly loops and the farm sign swings.
constexpr SArea kField = {0, 1320, 2730, 1536};
// The menu's column "main_container" spans the screen from y 120 and centres its widgets.
constexpr int kCentreX = 2730 / 2;
// "message_label" with the player's name, 800 x 120 at the column's top: inside the sky band, but the birds
// reach it only some 5.4 s after the menu opened, later than the grabs of the still parts.
constexpr SArea kName = {kCentreX - 400, 120, kCentreX + 400, 120 + 120};
// The six 560 x 112 buttons below it, 24 apart; each breathes about its centre, 8 px taller and 6 px narrower
// at mid-breath.
constexpr int kButtonLeft = kCentreX - 280, kButtonTop = 120 + 120 + 24, kButtonStep = 112 + 24;
constexpr SArea kButtons = {kButtonLeft, kButtonTop - 4, kButtonLeft + 560,
                            kButtonTop + 5 * kButtonStep + 112 + 4};

// The parts of the menu that move by themselves and are left out of the still-part comparison.
bool Moving(int halfX, int halfY)
{
    return Touches(kMill, halfX, halfY, 2) || Touches(kButtons, halfX, halfY, 2) ||
           Touches(kField, halfX, halfY, 2) ||
           (Touches(kSky, halfX, halfY, 2) && !Touches(kName, halfX, halfY, -2));
}

fsys::path UserData(const fsys::path& root)
{
    return root / "data" / "Kestrova Pellwick" / "Meadowlark";
}

// A game settings file that asks for a window.
void SeedWindowedSettings(const fsys::path& root)
{
    fsys::create_directories(UserData(root) / "saves");
    vx::test::WriteTextFile(
        UserData(root) / "saves" / "settings.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings fullscreen=\"false\" />\n");
}

// The game started from its folder with private data, runtime, temporary and machine-wide folders.
class CGameProcess
{
public:
    explicit CGameProcess(const fsys::path& root)
    {
        for (const char* folder : {"data", "runtime", "temp", "common"})
            fsys::create_directories(root / folder);
        std::vector<std::string> settings = {"XDG_DATA_HOME=" + (root / "data").string(),
                                             "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
                                             "TMPDIR=" + (root / "temp").string(),
                                             "VX_COMMON_APPDATA=" + (root / "common").string(),
                                             "VX_NO_MESSAGEBOX=1",
                                             "ALSOFT_DRIVERS=null",
                                             "SDL_VIDEODRIVER=x11"};
        for (char** entry = environ; *entry; ++entry)
            settings.emplace_back(*entry);
        std::vector<char*> env;
        for (std::string& setting : settings)
            env.push_back(setting.data());
        env.push_back(nullptr);
        const fsys::path previous = fsys::current_path();
        fsys::current_path(VX_GAME_DIR);
        char* argv[] = {const_cast<char*>(MEADOWLARK_EXE), nullptr};
        if (posix_spawn(&m_Pid, MEADOWLARK_EXE, nullptr, nullptr, argv, env.data()) != 0)
            m_Pid = -1;
        fsys::current_path(previous);
        m_Log = UserData(root) / "log.vxlog";
    }

    ~CGameProcess()
    {
        if (m_Pid > 0)
        {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
        }
    }

    bool Started() const { return m_Pid > 0; }
    std::string Log() const { return vx::test::ReadTextFile(m_Log); }
    // Whether the game has not exited (nor been reaped) yet.
    bool Running() const { return m_Pid > 0 && ::waitpid(m_Pid, nullptr, WNOHANG) == 0; }

    // SIGTERM, then the exit status; -1 when it did not exit normally within the limit.
    int Terminate()
    {
        ::kill(m_Pid, SIGTERM);
        for (int i = 0; i < 200; ++i)
        {
            int status = 0;
            if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid)
            {
                m_Pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

private:
    pid_t m_Pid = -1;
    fsys::path m_Log;
};

// The first window below `window` whose name is `name`.
Window FindWindow(Display* display, Window window, const std::string& name)
{
    char* title = nullptr;
    if (XFetchName(display, window, &title) && title)
    {
        const bool match = name == title;
        XFree(title);
        if (match)
            return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
    {
        for (unsigned i = 0; i < count && !found; ++i)
            found = FindWindow(display, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

// The client area as BGRA, box-filtered 2 x 2 (odd last rows and columns dropped).
std::vector<uint8_t> GrabHalfSize(Display* display, Window window, int width, int height)
{
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<uint8_t> out;
    for (int y = 0; y + 1 < height; y += 2)
    {
        for (int x = 0; x + 1 < width; x += 2)
        {
            int sums[3] = {0, 0, 0};
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
            {
                const unsigned long pixel = XGetPixel(image, x + dx, y + dy);
                sums[0] += pixel & 0xFF;
                sums[1] += (pixel >> 8) & 0xFF;
                sums[2] += (pixel >> 16) & 0xFF;
            }
            for (const int sum : sums)
                out.push_back(static_cast<uint8_t>((sum + 2) / 4));
            out.push_back(255);
        }
    }
    XDestroyImage(image);
    return out;
}

// The game's window once it is shown at the width, or the last one seen after a minute. The log reaches its
// file in blocks, so the window itself says when the screen mode is set.
Window WaitForWindow(Display* display, int width, XWindowAttributes& attributes)
{
    Window window = 0;
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(100ms))
    {
        window = FindWindow(display, DefaultRootWindow(display), "Meadowlark");
        if (window && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable && attributes.width == width)
            break;
    }
    return window;
}

constexpr int kHalfWidth = kClientWidth / 2;
constexpr int kHalfHeight = kClientHeight / 2;

// Calls visit(x, y, offset) for each pixel of a half-size grab, offset the index of its blue byte.
template <typename Visit> void ForEachPixel(Visit&& visit)
{
    for (int y = 0; y < kHalfHeight; ++y)
    {
        for (int x = 0; x < kHalfWidth; ++x)
            visit(x, y, (size_t(y) * kHalfWidth + x) * 4);
    }
}

// The pixels well inside the area that differ between two half-size grabs.
size_t Changes(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, const SArea& area)
{
    size_t changes = 0;
    ForEachPixel(
        [&](int x, int y, size_t at)
        { changes += Touches(area, x, y, -2) && !std::equal(&before[at], &before[at] + 4, &after[at]); });
    return changes;
}

// The grab with the pixels `leftOut` names black.
std::vector<uint8_t> StillParts(std::vector<uint8_t> grab, bool (*leftOut)(int, int))
{
    ForEachPixel(
        [&](int x, int y, size_t at)
        {
            if (leftOut(x, y))
                std::fill_n(&grab[at], 3, uint8_t(0));
        });
    return grab;
}

// The share of the pixels well inside the area that show the buttons' orange fill.
double ButtonFill(const std::vector<uint8_t>& grab, const SArea& area)
{
    size_t pixels = 0, orange = 0;
    ForEachPixel(
        [&](int x, int y, size_t at)
        {
            if (!Touches(area, x, y, -2))
                return;
            const uint8_t blue = grab[at], green = grab[at + 1], red = grab[at + 2];
            ++pixels;
            orange += red > 200 && green > 130 && green < 190 && blue < 120;
        });
    return pixels ? double(orange) / pixels : 0.0;
}

// The branch logo's fade in, hold and fade out, from before the window shows.
constexpr auto kBranchLogo = 4s;

// The game started in a window on its seeded settings, shown at its client size, once its branch logo has
// ended. The pointer waits in the screen's bottom left corner, away from the buttons, which would otherwise
// show their hover look.
struct SWindowedGame
{
    vx::test::CTempDir m_Temp;
    Display* m_Display = XOpenDisplay(nullptr);
    std::optional<CGameProcess> m_Game;
    Window m_Window = 0;

    SWindowedGame()
    {
        if (m_Display)
            XWarpPointer(m_Display, None, DefaultRootWindow(m_Display), 0, 0, 0, 0, 0, 1079);
        SeedWindowedSettings(m_Temp.Path());
        m_Game.emplace(m_Temp.Path());
        XWindowAttributes attributes{};
        if (m_Display && m_Game->Started())
            m_Window = WaitForWindow(m_Display, kClientWidth, attributes);
        if (m_Window && (attributes.width != kClientWidth || attributes.height != kClientHeight))
            m_Window = 0;
        // The game folder's one branch logo plays before the menu opens.
        if (m_Window)
            std::this_thread::sleep_for(kBranchLogo);
    }
    ~SWindowedGame()
    {
        if (m_Display)
            XCloseDisplay(m_Display);
    }

    std::vector<uint8_t> Grab() const
    {
        return GrabHalfSize(m_Display, m_Window, kClientWidth, kClientHeight);
    }
};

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

// Escape pressed and released in the window, which first takes the keyboard focus.
void PressEscape(Display* display, Window window)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
    for (const auto& [type, mask] :
         {std::pair{KeyPress, KeyPressMask}, std::pair{KeyRelease, KeyReleaseMask}})
    {
        event.xkey.type = type;
        XSendEvent(display, window, True, mask, &event);
    }
    XFlush(display);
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
    PressEscape(started.m_Display, started.m_Window);
    std::this_thread::sleep_for(1500ms);
    const std::vector<uint8_t> grab = started.Grab();
    ASSERT_EQ(grab.size(), size_t(kHalfWidth) * kHalfHeight * 4);

    EXPECT_TRUE(vx::test::MatchesGolden("main_menu_quit_question", StillParts(grab, MovingAroundTheQuestion),
                                        kHalfWidth, kHalfHeight, "x11 window", ""));
    EXPECT_TRUE(started.m_Game->Running());
    EXPECT_EQ(started.m_Game->Terminate(), 0);
}

std::vector<fsys::path> ProfileFolders(const fsys::path& root)
{
    std::vector<fsys::path> folders;
    for (const auto& entry : fsys::directory_iterator(UserData(root) / "saves"))
    {
        if (entry.is_directory())
            folders.push_back(entry.path());
    }
    return folders;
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

// The pointer moved to the point of the 2730 x 1536 virtual screen, then the first button pressed and
// released there, held for the time; the game takes the press where the pointer's motion left it. A tap is a
// click held at most 100 ms.
void ClickAt(Display* display, Window window, int x, int y, std::chrono::milliseconds held = 100ms)
{
    XWarpPointer(display, None, window, 0, 0, 0, 0, int(x * kScaleX), int(y * kScaleY));
    XSync(display, False);
    std::this_thread::sleep_for(300ms);
    XEvent event{};
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    event.xbutton.x = int(x * kScaleX);
    event.xbutton.y = int(y * kScaleY);
    for (const auto& [type, mask] :
         {std::pair{ButtonPress, ButtonPressMask}, std::pair{ButtonRelease, ButtonReleaseMask}})
    {
        event.xbutton.type = type;
        XSendEvent(display, window, True, mask, &event);
        XFlush(display);
        std::this_thread::sleep_for(held);
    }
}

// The level window's "menu_button", whose caption is the level clock.
constexpr SArea kMenuButton = {24, 24, 24 + 260, 24 + 88};
// Where the chickens walk and lay: the scene's "area_produce", 760 to 1972 by 520 to 1300, grown by a
// chicken's size and its egg's. The 2732-wide scene fitted to the 2730-wide screen lies within a unit of it.
constexpr SArea kMeadowLife = {760 - 120, 520 - 120, 1972 + 120, 1300 + 120};

// The medal icons, whose prize clips glow, and the goals table, whose met goals tick.
constexpr SArea kMedals = {700, 24, 1208, 112};
constexpr SArea kGoalsTable = {2024, 128, 2708, 548};

// The parts of the farm that move by themselves in play.
bool MovingOnTheFarm(int halfX, int halfY)
{
    return Touches(kMenuButton, halfX, halfY, 2) || Touches(kMeadowLife, halfX, halfY, 2) ||
           Touches(kMedals, halfX, halfY, 2) || Touches(kGoalsTable, halfX, halfY, 2);
}

// The well's water bar under the well, and a point of the meadow clear of the animals' start.
constexpr SArea kWaterBar = {800, 470, 960, 530};
constexpr int kMeadowX = 1300, kMeadowY = 1200;

// The in-game menu, centred on the screen, and the "yes" of a question (the generic dialog's, centred too).
constexpr SArea kGameMenu = {kCentreX - 400 + 16, 768 - 470 + 16, kCentreX + 400 - 16, 768 + 470 - 16};
constexpr int kQuestionYesX = kCentreX - 600 + 160 + 176, kQuestionYesY = 768 - 280 + 384 + 56;

// The start-level dialog, centred on the screen, and its play button.
constexpr SArea kStartDialog = {kCentreX - 700 + 16, 768 - 540 + 16, kCentreX + 700 - 16, 768 + 540 - 16};
constexpr int kStartDialogPlayY = 768 - 540 + 940 + 52;

// The world map at its lower end on the 2730 x 1536 screen: the 4096 x 3072 map at the cover zoom
// 2730 / 4096, centred on (2048, 3072 - 768 / zoom), so level 1's marker, at (3400, 2760) of the map, stands
// here; its "current" clip breathes around it. The in-game menu's "map" button.
constexpr double kMapZoom = 2730.0 / 4096;
constexpr int kMarkerOneX = int((3400 - 2048) * kMapZoom + 1365);
constexpr int kMarkerOneY = int((2760 - (3072 - 768 / kMapZoom)) * kMapZoom + 768);
constexpr SArea kMarkerOne = {kMarkerOneX - 90, kMarkerOneY - 90, kMarkerOneX + 90, kMarkerOneY + 90};
constexpr int kGameMenuMapY = 768 - 470 + 656 + 52;

// Level 1's start-level window (its small layout: the level wants no workshop), centred on the screen, and
// its "play".
constexpr SArea kStartLevelWindow = {kCentreX - 800 + 16, 768 - 320 + 16, kCentreX + 800 - 16, 768 + 320 - 16};
constexpr int kStartLevelPlayX = kCentreX - 800 + 800 + 150, kStartLevelPlayY = 768 - 320 + 400 + 52;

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
    XWarpPointer(started.m_Display, None, DefaultRootWindow(started.m_Display), 0, 0, 0, 0, 0, 1079);
    XFlush(started.m_Display);
    // The loading, then the map, with the first player's hint over it.
    std::this_thread::sleep_for(6s);
    const std::vector<uint8_t> map = started.Grab();
    ASSERT_EQ(map.size(), menu.size());
    EXPECT_TRUE(vx::test::MatchesGolden("map_window", StillParts(map, MovingOnTheMap), kHalfWidth, kHalfHeight,
                                        "x11 window", ""));
    // The hint takes the first click, wherever it lands, and goes.
    ClickAt(started.m_Display, started.m_Window, kCentreX, 768);
    std::this_thread::sleep_for(1s);
    ClickAt(started.m_Display, started.m_Window, kMarkerOneX, kMarkerOneY, 30ms); // a tap
    XWarpPointer(started.m_Display, None, DefaultRootWindow(started.m_Display), 0, 0, 0, 0, 0, 1079);
    XFlush(started.m_Display);
    // The marker's pulse, then its start-level window.
    std::this_thread::sleep_for(3s);
    const std::vector<uint8_t> startWindow = started.Grab();
    ASSERT_EQ(startWindow.size(), menu.size());
    EXPECT_GT(Changes(map, startWindow, kStartLevelWindow), 1000u) << "the start-level window shows";
    ClickAt(started.m_Display, started.m_Window, kStartLevelPlayX, kStartLevelPlayY);
    XWarpPointer(started.m_Display, None, DefaultRootWindow(started.m_Display), 0, 0, 0, 0, 0, 1079);
    XFlush(started.m_Display);
    // Its hide effect, the loading and the window's darkening, then the start dialog, which waits for the
    // player.
    std::this_thread::sleep_for(10s);
    const std::vector<uint8_t> dialog = started.Grab();
    ASSERT_EQ(dialog.size(), menu.size());
    EXPECT_GT(Changes(map, dialog, kStartDialog), 1000u) << "the start dialog shows";
    ClickAt(started.m_Display, started.m_Window, kCentreX, kStartDialogPlayY);
    // Back to the corner, off the depot, which would show its hover look.
    XWarpPointer(started.m_Display, None, DefaultRootWindow(started.m_Display), 0, 0, 0, 0, 0, 1079);
    XFlush(started.m_Display);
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
    XWarpPointer(started.m_Display, None, DefaultRootWindow(started.m_Display), 0, 0, 0, 0, 0, 1079);
    XFlush(started.m_Display);
    std::this_thread::sleep_for(1s);
    EXPECT_GT(Changes(beforePlanting, started.Grab(), kWaterBar), 4u) << "the water bar falls";

    const std::vector<uint8_t> beforeMenu = started.Grab();
    PressEscape(started.m_Display, started.m_Window);
    std::this_thread::sleep_for(2s);
    // Escape has opened the in-game menu over the farm.
    const std::vector<uint8_t> inGameMenu = started.Grab();
    EXPECT_GT(Changes(beforeMenu, inGameMenu, kGameMenu), 1000u);

    // "map", then yes: the level is saved and the map shows again, offering to continue it.
    ClickAt(started.m_Display, started.m_Window, kCentreX, kGameMenuMapY);
    std::this_thread::sleep_for(2s);
    ClickAt(started.m_Display, started.m_Window, kQuestionYesX, kQuestionYesY);
    XWarpPointer(started.m_Display, None, DefaultRootWindow(started.m_Display), 0, 0, 0, 0, 0, 1079);
    XFlush(started.m_Display);
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(fsys::exists(folders[0] / "1.json"));
    const std::vector<uint8_t> offer = started.Grab();
    EXPECT_GT(Changes(inGameMenu, offer, kGameMenu), 1000u) << "the in-game menu and the farm have gone";

    // Its yes: the saved level comes back without its start dialog, the farm as it was.
    ClickAt(started.m_Display, started.m_Window, kQuestionYesX, kQuestionYesY);
    XWarpPointer(started.m_Display, None, DefaultRootWindow(started.m_Display), 0, 0, 0, 0, 0, 1079);
    XFlush(started.m_Display);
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
