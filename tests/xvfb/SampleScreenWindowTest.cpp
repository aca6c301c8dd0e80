#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
// The windmill's rectangle on the 2730-wide virtual screen, (cx + 360, 560, 512, 512), in client pixels
// with a pixel of slack for filtering.
constexpr float kScaleX = float(kClientWidth) / 2730;
constexpr float kScaleY = float(kClientHeight) / 1536;
constexpr int kMillLeft = int((1365 + 360) * kScaleX) - 2;
constexpr int kMillRight = int((1365 + 360 + 512) * kScaleX) + 2;
constexpr int kMillTop = int(560 * kScaleY) - 2;
constexpr int kMillBottom = int((560 + 512) * kScaleY) + 2;
// The sky band, the background's top 560 rows, where the birds cross and the glow pulses.
constexpr int kSkyBottom = int(560 * kScaleY) + 2;
// The field band below the welcome panel, rows 1320 on, where pollen drifts, the butterfly loops and the
// farm sign swings.
constexpr int kFieldTop = int(1320 * kScaleY) - 2;

std::string ReadText(const fsys::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fsys::path UserData(const fsys::path& root)
{
    return root / "data" / "Kestrova Pellwick" / "Meadowlark";
}

// A game settings file that asks for a window.
void SeedWindowedSettings(const fsys::path& root)
{
    fsys::create_directories(UserData(root) / "saves");
    std::ofstream(UserData(root) / "saves" / "settings.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings fullscreen=\"false\" />\n";
}

// The game started from its folder with private data, runtime and machine-wide folders.
class CGameProcess
{
public:
    explicit CGameProcess(const fsys::path& root)
    {
        for (const char* folder : {"data", "runtime", "common"})
            fsys::create_directories(root / folder);
        std::vector<std::string> settings = {"XDG_DATA_HOME=" + (root / "data").string(),
                                             "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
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
    std::string Log() const { return ReadText(m_Log); }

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

bool InMill(int halfX, int halfY)
{
    return halfX * 2 + 1 >= kMillLeft && halfX * 2 <= kMillRight && halfY * 2 + 1 >= kMillTop &&
           halfY * 2 <= kMillBottom;
}

bool InSky(int halfY)
{
    return halfY * 2 <= kSkyBottom;
}

bool InField(int halfY)
{
    return halfY * 2 + 1 >= kFieldTop;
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

TEST(SampleScreenWindow, TheGameWindowShowsTheFirstScreenWithATurningWindmillUnderALivelySkyOverALivelyField)
{
    vx::test::CTempDir temp;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    SeedWindowedSettings(temp.Path());
    CGameProcess game(temp.Path());
    ASSERT_TRUE(game.Started());
    XWindowAttributes attributes{};
    const Window window = WaitForWindow(display, kClientWidth, attributes);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(attributes.width, kClientWidth);
    EXPECT_EQ(attributes.height, kClientHeight);
    std::this_thread::sleep_for(2s);

    const int width = kClientWidth / 2, height = kClientHeight / 2;
    std::vector<uint8_t> grabs[2];
    grabs[0] = GrabHalfSize(display, window, kClientWidth, kClientHeight);
    std::this_thread::sleep_for(500ms); // not a multiple of the 720 ms loop
    grabs[1] = GrabHalfSize(display, window, kClientWidth, kClientHeight);
    XCloseDisplay(display);
    ASSERT_EQ(grabs[0].size(), size_t(width) * height * 4);
    ASSERT_EQ(grabs[1].size(), grabs[0].size());

    size_t millChanges = 0;
    size_t skyChanges = 0;
    size_t fieldChanges = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const size_t at = (size_t(y) * width + x) * 4;
            const bool mill = InMill(x, y);
            if (!mill && !InSky(y) && !InField(y))
                continue;
            (mill ? millChanges : InSky(y) ? skyChanges : fieldChanges) +=
                !std::equal(&grabs[0][at], &grabs[0][at] + 4, &grabs[1][at]);
            // The windmill, the sky and the field are left out of the comparison: black.
            for (std::vector<uint8_t>& grab : grabs)
                std::fill(&grab[at], &grab[at] + 3, 0);
        }
    }
    EXPECT_GT(millChanges, 100u);
    EXPECT_GT(skyChanges, 100u);
    EXPECT_GT(fieldChanges, 100u);
    for (const std::vector<uint8_t>& grab : grabs)
        EXPECT_TRUE(vx::test::MatchesGolden("sample_screen_window", grab, width, height, "x11 window", ""));

    EXPECT_EQ(game.Terminate(), 0);
    EXPECT_NE(game.Log().find("change screen mode complete"), std::string::npos);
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
TEST(SampleScreenWindow, AFirstStartCoversTheScreenAndRemembersItsPlayer)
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
        const std::string profile = ReadText(folders[0] / "profile.json");
        EXPECT_NE(profile.find("\"name\" : \"Player\""), std::string::npos);
        EXPECT_NE(profile.find("\"progress\" : 90"), std::string::npos);
        const std::string settings = ReadText(UserData(temp.Path()) / "saves" / "settings.xml");
        EXPECT_NE(settings.find("fullscreen=\"true\""), std::string::npos) << settings;
        EXPECT_NE(settings.find("current_profile_uid=\"" + uid + "\""), std::string::npos) << settings;
    }
    XCloseDisplay(display);
}

} // namespace
