/*
 * Drives the game from outside through Xlib and judges it by its pixels. SWindowedGame prepares
 * private folders and settings, starts the process, waits for its window and then offers waits
 * built on repeated grabs. Areas and clicks are given in virtual screen units and scaled to client
 * pixels, while grabs hold one BGRA pixel for each 2 x 2 client pixels. Failures are told by
 * values: a zero window, an empty grab or -1. The settings must be written before the process
 * starts, and the process must end before the display is closed.
 */
#include "GameOnXvfb.h"

#include "support/TextFiles.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <system_error>
#include <utility>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace game::test::xvfb
{

// A half-size pixel covers the client pixels x and x + 1, so its right one is tested against the
// left edge and its left one against the right edge. For an area from 100 to 200 across, scaled to
// about 69.3 and 138.6, a slack of -2 accepts half-size columns 36 to 68.
bool Touches(const SArea& area, int halfX, int halfY, int slack)
{
    const int x = halfX * 2, y = halfY * 2;
    return x + 1 >= area.m_Left * kScaleX - slack && x < area.m_Right * kScaleX + slack &&
           y + 1 >= area.m_Top * kScaleY - slack && y < area.m_Bottom * kScaleY + slack;
}

// Both grabs must hold kGrabSize bytes, since they are indexed without a check. A pixel counts
// once if one of its four bytes differs, however slightly, and it stands for four client pixels.
size_t Changes(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, const SArea& area)
{
    size_t changes = 0;
    ForEachPixel(
        [&](int x, int y, size_t at)
        { changes += Touches(area, x, y, -2) && !std::equal(&before[at], &before[at] + 4, &after[at]); });
    return changes;
}

double ButtonFill(const std::vector<uint8_t>& grab, const SArea& area)
{
    size_t pixels = 0, orange = 0;
    ForEachPixel(
        [&](int x, int y, size_t at)
        {
            if (!Touches(area, x, y, -2))
                return;
            // Grabs are in BGRA order. A colour of red 230, green 160 and blue 60 counts as fill,
            // while white fails on its green and blue.
            const uint8_t blue = grab[at], green = grab[at + 1], red = grab[at + 2];
            ++pixels;
            orange += red > 200 && green > 130 && green < 190 && blue < 120;
        });
    // An area too small to hold a pixel after shrinking gives 0 instead of a division by zero.
    return pixels ? double(orange) / pixels : 0.0;
}

// Works on its own copy of the grab. Blackening the moving parts makes two grabs equal there, so
// that a comparison sees the rest; the alpha byte is kept.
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

// Has to agree with the XDG_DATA_HOME that CGameProcess sets, which is the "data" folder below the
// same root.
fsys::path UserData(const fsys::path& root)
{
    return root / "data" / "Kestrova Pellwick" / "Meadowlark";
}

void SeedWindowedSettings(const fsys::path& root)
{
    fsys::create_directories(UserData(root) / "saves");
    vx::test::WriteTextFile(
        UserData(root) / "saves" / "settings.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings fullscreen=\"false\" />\n");
}

// Plain files such as "settings.xml" are passed over. The "saves" folder must exist, or the
// iterator throws, and the order of the result is unspecified.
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

// Links the entries of the top level, subfolders included, as whole links. The target must not
// hold these names yet, because creating a link over an existing entry throws.
void CopyGameFolder(const fsys::path& copy, const std::string& debug)
{
    fsys::create_directories(copy);
    const fsys::path executable = fsys::path(MEADOWLARK_EXE).filename();
    for (const auto& entry : fsys::directory_iterator(VX_GAME_DIR))
    {
        const fsys::path name = entry.path().filename();
        if (name == executable)
        {
            // The game reads its folder from where its executable lies, so the executable is linked hard,
            // or copied where the folders' file systems differ.
            std::error_code error;
            fsys::create_hard_link(entry.path(), copy / name, error);
            if (error)
                fsys::copy_file(entry.path(), copy / name);
        }
        else if (name != "game.xml")
            fsys::create_symlink(entry.path(), copy / name);
    }
    // "game.xml" is written as a file of its own; writing through a link would change the built
    // game folder.
    std::string settings = vx::test::ReadTextFile(fsys::path(VX_GAME_DIR) / "game.xml");
    const std::string key = "debug=\"";
    // With debug="1" in the file, the value starts 7 characters after the match and runs to the
    // next quote, and that stretch is replaced. Without the key, the attribute is inserted before
    // the last "/>".
    const size_t at = settings.find(key);
    if (at == std::string::npos)
        settings.insert(settings.rfind("/>"), " " + key + debug + "\"");
    else
        settings.replace(at + key.size(), settings.find('"', at + key.size()) - at - key.size(), debug);
    vx::test::WriteTextFile(copy / "game.xml", settings);
}

// Starts the game at once. A failed start does not throw but leaves the process id at -1, which
// Started reports.
CGameProcess::CGameProcess(const fsys::path& root, const fsys::path& gameFolder)
{
    for (const char* folder : {"data", "runtime", "temp", "common"})
        fsys::create_directories(root / folder);
    // These come before the inherited variables, so a lookup that takes the first match finds the
    // private folders even where the caller's environment sets the same names.
    std::vector<std::string> settings = {"XDG_DATA_HOME=" + (root / "data").string(),
                                         "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
                                         "TMPDIR=" + (root / "temp").string(),
                                         "VX_COMMON_APPDATA=" + (root / "common").string(),
                                         "VX_NO_MESSAGEBOX=1",
                                         "ALSOFT_DRIVERS=null",
                                         "SDL_VIDEODRIVER=x11"};
    for (char** entry = environ; *entry; ++entry)
        settings.emplace_back(*entry);
    // The pointers are taken once the list of settings is complete, because a growing vector would
    // move the strings and leave them dangling. The list then has to live until the spawn.
    std::vector<char*> env;
    for (std::string& setting : settings)
        env.push_back(setting.data());
    // The environment array is ended by a null pointer, as is argv.
    env.push_back(nullptr);
    // The child inherits the working directory, so it is switched for the spawn and then restored.
    // It belongs to the whole process, so no other thread may rely on relative paths meanwhile.
    const fsys::path previous = fsys::current_path();
    fsys::current_path(gameFolder);
    std::string executable = (gameFolder / fsys::path(MEADOWLARK_EXE).filename()).string();
    char* argv[] = {executable.data(), nullptr};
    // posix_spawn returns an error number instead of setting errno, and the id is not to be relied
    // on after a failure.
    if (posix_spawn(&m_Pid, executable.c_str(), nullptr, nullptr, argv, env.data()) != 0)
        m_Pid = -1;
    fsys::current_path(previous);
    m_Log = UserData(root) / "log.vxlog";
}

// Kills a game that is still held and waits for it, so that no zombie stays and the game no longer
// writes to its folders when they are removed.
CGameProcess::~CGameProcess()
{
    if (m_Pid > 0)
    {
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, nullptr, 0);
    }
}

std::string CGameProcess::Log() const
{
    return vx::test::ReadTextFile(m_Log);
}

bool CGameProcess::Running() const
{
    // With WNOHANG, waitpid returns 0 while the child is still running.
    return m_Pid > 0 && ::waitpid(m_Pid, nullptr, WNOHANG) == 0;
}

int CGameProcess::Terminate()
{
    ::kill(m_Pid, SIGTERM);
    return WaitForExit(10s);
}

// Polls every 50 ms, because waitpid itself has no time limit. On a timeout the process stays
// held, so a later call can wait again.
int CGameProcess::WaitForExit(std::chrono::milliseconds limit)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(50ms))
    {
        int status = 0;
        if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid)
        {
            // The id is free for reuse once the child is reaped, so it is dropped here to keep the
            // destructor from signalling another process.
            m_Pid = -1;
            // An exit with status 3 gives 3, while an end by a signal gives -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    return -1;
}

// Searches depth first, testing the window itself before its children, and gives 0 when no title
// matches exactly.
Window FindWindow(Display* display, Window window, const std::string& name)
{
    char* title = nullptr;
    if (XFetchName(display, window, &title) && title)
    {
        const bool match = name == title;
        // Xlib allocated the title, so it is released before either way out.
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

// The result holds 4 bytes for each 2 x 2 block: 1892 x 1065 gives 946 * 532 * 4 = 2013088 bytes,
// which is kGrabSize. A failed grab is empty, so callers check the size before they index. Blue is
// taken from the lowest byte of a pixel, so the visual must have that layout.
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
            // Adding 2 rounds to the nearest value: 10, 11, 11 and 11 sum to 43 and give 11, and
            // four times 255 still gives 255.
            for (const int sum : sums)
                out.push_back(static_cast<uint8_t>((sum + 2) / 4));
            out.push_back(255);
        }
    }
    XDestroyImage(image);
    return out;
}

// The log reaches its file in blocks, so the window itself says when the screen mode is set.
Window WaitForWindow(Display* display, int width, XWindowAttributes& attributes)
{
    // After a timeout this may be a window of another size or one not shown, so the caller has to
    // check the attributes. They are filled only once a window has been found.
    Window window = 0;
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(100ms))
    {
        // Looked up afresh in each round, so a window that the game replaces meanwhile is not held
        // on to.
        window = FindWindow(display, DefaultRootWindow(display), "Meadowlark");
        if (window && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable && attributes.width == width)
            break;
    }
    return window;
}

// The window must be viewable, as the X server refuses the focus to one that is not. Events carry
// key codes, so the symbol is translated through the display's current keyboard mapping.
void PressKey(Display* display, Window window, KeySym key)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, key);
    for (const auto& [type, mask] :
         {std::pair{KeyPress, KeyPressMask}, std::pair{KeyRelease, KeyReleaseMask}})
    {
        event.xkey.type = type;
        XSendEvent(display, window, True, mask, &event);
    }
    // Sent events wait in Xlib's buffer until it is flushed.
    XFlush(display);
}

void SkipComics(Display* display, Window window)
{
    PressKey(display, window, XK_Escape);
    std::this_thread::sleep_for(2s);
}

// The point is scaled and cut to whole client pixels, so a y of 768 becomes 532.5 and then 532.
// The hold time passes after the release as well as after the press, so a default click takes
// about 500 ms with the pause before it.
void ClickAt(Display* display, Window window, int x, int y, std::chrono::milliseconds held)
{
    XWarpPointer(display, None, window, 0, 0, 0, 0, int(x * kScaleX), int(y * kScaleY));
    // Waits until the server has handled the move, so that the pause below counts from the
    // pointer's arrival.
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
        // Flushed within the loop, or the press would still be in the buffer during the hold and
        // reach the game together with the release.
        XFlush(display);
        std::this_thread::sleep_for(held);
    }
}

void ParkPointer(Display* display)
{
    // 1079 is the last row of the 1080 high screen.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 0, 1079);
    XFlush(display);
}

// Does not throw for an absent display, a failed start or a wrong window; these leave m_Window at
// 0, which a test has to check before it grabs or clicks.
SWindowedGame::SWindowedGame(const std::optional<std::string>& debug)
{
    if (m_Display)
        ParkPointer(m_Display);
    // Written before the process starts, so that the game finds the request for a window when it
    // first reads its settings.
    SeedWindowedSettings(m_Temp.Path());
    const fsys::path folder = debug ? m_Temp.Path() / "game" : fsys::path(VX_GAME_DIR);
    if (debug)
        CopyGameFolder(folder, *debug);
    m_Game.emplace(m_Temp.Path(), folder);
    XWindowAttributes attributes{};
    if (m_Display && m_Game->Started())
        m_Window = WaitForWindow(m_Display, kClientWidth, attributes);
    // The scale factors hold for this one client size, so with another size clicks and areas would
    // land in the wrong place.
    if (m_Window && (attributes.width != kClientWidth || attributes.height != kClientHeight))
        m_Window = 0;
    // The game folder's one branch logo plays before the menu opens.
    if (m_Window)
        std::this_thread::sleep_for(kBranchLogo);
}

// The temporary folder is the first member and so is removed last, after the process has been
// reaped here.
SWindowedGame::~SWindowedGame()
{
    // The game goes before the display it shows on, and its folders with it.
    m_Game.reset();
    if (m_Display)
        XCloseDisplay(m_Display);
}

std::vector<uint8_t> SWindowedGame::Grab() const
{
    return GrabHalfSize(m_Display, m_Window, kClientWidth, kClientHeight);
}

// For a button at 1365, 768 the area is 1265 to 1465 by 748 to 788, and more than half of it must
// show the fill, which leaves room for the label. The limit is tested before each round, so the
// call can outlast it by one round and the settling time.
std::vector<uint8_t> SWindowedGame::WaitForButton(int x, int y, std::chrono::milliseconds limit,
                                                  std::chrono::milliseconds settle) const
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;)
    {
        std::this_thread::sleep_for(500ms);
        const std::vector<uint8_t> grab = Grab();
        // The size is tested first, because ButtonFill indexes the grab without a check.
        if (grab.size() == kGrabSize && ButtonFill(grab, {x - 100, y - 20, x + 100, y + 20}) > 0.5)
        {
            std::this_thread::sleep_for(settle);
            return Grab();
        }
    }
    return {};
}

// Each grab is compared with the same `before` and not with its predecessor, so a slow change adds
// up until it passes the threshold. The threshold counts half-size pixels, so 100 of them stand
// for 400 client pixels.
std::vector<uint8_t> SWindowedGame::WaitForChange(const std::vector<uint8_t>& before, const SArea& area,
                                                  size_t pixels, std::chrono::milliseconds limit,
                                                  std::chrono::milliseconds settle) const
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;)
    {
        std::this_thread::sleep_for(500ms);
        const std::vector<uint8_t> grab = Grab();
        // An empty `before`, as a failed wait returns, never counts as a change; the call then
        // runs to its limit and gives an empty grab.
        if (grab.size() == kGrabSize && before.size() == kGrabSize && Changes(before, grab, area) > pixels)
        {
            std::this_thread::sleep_for(settle);
            return Grab();
        }
    }
    return {};
}

} // namespace game::test::xvfb
