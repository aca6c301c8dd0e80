#pragma once

#include "support/TempDir.h"

// Google Test comes before Xlib, whose macros ("None", "Bool") would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Starting the built game in its window on the virtual X server and playing it from outside: the window
// found by its title, clicks and keys sent to it, its client area grabbed at half size.
namespace game::test::xvfb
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
constexpr int kHalfWidth = kClientWidth / 2;
constexpr int kHalfHeight = kClientHeight / 2;
constexpr size_t kGrabSize = size_t(kHalfWidth) * kHalfHeight * 4;
// The middle of the virtual screen.
constexpr int kCentreX = 2730 / 2;
constexpr int kCentreY = 1536 / 2;

// A rectangle of the 2730 x 1536 virtual screen, right and bottom exclusive.
struct SArea
{
    int m_Left, m_Top, m_Right, m_Bottom;
};

// Whether the client pixels a pixel of the half-size grab stands for touch the area grown by `slack` client
// pixels (shrunk for a negative slack), which absorbs the filtering at its edges.
bool Touches(const SArea& area, int halfX, int halfY, int slack);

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
size_t Changes(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, const SArea& area);
// The share of the pixels well inside the area that show the buttons' orange fill.
double ButtonFill(const std::vector<uint8_t>& grab, const SArea& area);
// The grab with the pixels `leftOut` names black.
std::vector<uint8_t> StillParts(std::vector<uint8_t> grab, bool (*leftOut)(int, int));

// The game's user folder below a private data folder.
fsys::path UserData(const fsys::path& root);
// A game settings file that asks for a window.
void SeedWindowedSettings(const fsys::path& root);
// The player folders ("<uid>.prf") the game has made.
std::vector<fsys::path> ProfileFolders(const fsys::path& root);
// A copy of the built game folder at `copy`, its "game.xml" with the "debug" setting of the value; the
// executable and the other files are linked, not copied.
void CopyGameFolder(const fsys::path& copy, const std::string& debug);

// The game's executable of its folder started with private data, runtime, temporary and machine-wide folders.
class CGameProcess
{
public:
    explicit CGameProcess(const fsys::path& root, const fsys::path& gameFolder = VX_GAME_DIR);
    ~CGameProcess();
    CGameProcess(const CGameProcess&) = delete;
    CGameProcess& operator=(const CGameProcess&) = delete;

    bool Started() const { return m_Pid > 0; }
    std::string Log() const;
    // Whether the game has not exited (nor been reaped) yet.
    bool Running() const;
    // SIGTERM, then the exit status; -1 when it did not exit normally within the limit.
    int Terminate();
    // The exit status once the game has left by itself within the limit; -1 otherwise.
    int WaitForExit(std::chrono::milliseconds limit);

private:
    pid_t m_Pid = -1;
    fsys::path m_Log;
};

// The first window below `window` whose name is `name`.
Window FindWindow(Display* display, Window window, const std::string& name);
// The client area as BGRA, box-filtered 2 x 2 (odd last rows and columns dropped).
std::vector<uint8_t> GrabHalfSize(Display* display, Window window, int width, int height);
// The game's window once it is shown at the width, or the last one seen after a minute.
Window WaitForWindow(Display* display, int width, XWindowAttributes& attributes);

// The key pressed and released in the window, which first takes the keyboard focus.
void PressKey(Display* display, Window window, KeySym key);
// The comics a fresh player meets over the map the first time, left by Escape, then their hide effect.
void SkipComics(Display* display, Window window);
// The pointer moved to the point of the 2730 x 1536 virtual screen, then the first button pressed and
// released there, held for the time; the game takes the press where the pointer's motion left it. A tap is
// a click held at most 100 ms.
void ClickAt(Display* display, Window window, int x, int y, std::chrono::milliseconds held = 100ms);
// The pointer to the screen's bottom left corner, away from the buttons, which would show their hover look.
void ParkPointer(Display* display);

// The branch logo's fade in, hold and fade out, from before the window shows.
constexpr auto kBranchLogo = 4s;

// The game started in a window on its seeded settings, shown at its client size, the pointer parked, once
// its branch logo has ended; with a "debug" value, from a copy of the game folder that has it.
struct SWindowedGame
{
    vx::test::CTempDir m_Temp;
    Display* m_Display = XOpenDisplay(nullptr);
    std::optional<CGameProcess> m_Game;
    Window m_Window = 0;

    explicit SWindowedGame(const std::optional<std::string>& debug = std::nullopt);
    ~SWindowedGame();
    SWindowedGame(const SWindowedGame&) = delete;
    SWindowedGame& operator=(const SWindowedGame&) = delete;

    std::vector<uint8_t> Grab() const;
    // Grabs every half second until the middle of the button centred there, 200 x 40 virtual pixels, shows
    // the buttons' fill, at most for the limit; then once more after `settle`. Empty when it never showed.
    std::vector<uint8_t> WaitForButton(int x, int y, std::chrono::milliseconds limit,
                                       std::chrono::milliseconds settle) const;
    // Grabs every half second until more than `pixels` of the area differ from `before`, at most for the
    // limit, then once more after `settle`, when the change has run its course; empty when nothing changed.
    std::vector<uint8_t> WaitForChange(const std::vector<uint8_t>& before, const SArea& area, size_t pixels,
                                       std::chrono::milliseconds limit, std::chrono::milliseconds settle) const;
};

} // namespace game::test::xvfb
