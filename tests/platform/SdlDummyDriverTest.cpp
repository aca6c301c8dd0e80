/*
 * Runs the clipboard, display and window wrappers against a real SDL library, with video started
 * before a test and shut down after it. The wrappers share SDL's global video state, so nothing
 * here works before InitVideo has succeeded.
 */
#include "platform/shell/SdlClipboard.h"
#include "platform/shell/SdlDisplay.h"
#include "platform/shell/SdlWindow.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace vx::platform
{
namespace
{

// SDL's dummy video driver, whatever driver the environment names: no display server, but windows, modes
// and the clipboard exist.
class SdlDummyDriverTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CSdlDisplay::InitVideo()) << CSdlDisplay::LastError(); }
    void TearDown() override { CSdlDisplay::QuitVideo(); }

    // As a member it is constructed before SetUp runs, so the variable is in place when SDL picks
    // its driver, and it outlives TearDown.
    test::CScopedEnvironment m_Driver{"SDL_VIDEODRIVER", "dummy"};
};

TEST_F(SdlDummyDriverTest, ClipboardRoundTripsUtf16)
{
    // SDL keeps clipboard text as UTF-8, so the strings are converted both ways. The second one
    // needs a surrogate pair.
    const std::u16string texts[] = {u"h\u00e9llo", u"sheaf \U0001F33E"};
    for (const std::u16string& text : texts)
    {
        ASSERT_TRUE(SetSdlClipboardText(text));
        std::u16string read;
        ASSERT_TRUE(GetSdlClipboardText(read));
        EXPECT_EQ(read, text);
    }
}

TEST_F(SdlDummyDriverTest, DisplayModesAreDistinctNonEmptyAndSmallestFirst)
{
    CDisplayMode desktop;
    ASSERT_TRUE(CSdlDisplay::GetDesktopMode(desktop));
    EXPECT_GT(desktop.m_Width, 0);

    const std::vector<CDisplayMode> modes = CSdlDisplay::GetDisplayModes();
    ASSERT_FALSE(modes.empty());
    for (size_t i = 1; i < modes.size(); ++i)
    {
        // Order is by pixel count, and different modes with equal counts may follow one another.
        EXPECT_LE(modes[i - 1].m_Width * modes[i - 1].m_Height, modes[i].m_Width * modes[i].m_Height);
        EXPECT_FALSE(modes[i - 1] == modes[i]);
    }
    const CRect work = CSdlDisplay::GetWorkArea();
    EXPECT_GT(work.m_Width, 0);
    EXPECT_GT(work.m_Height, 0);
}

TEST_F(SdlDummyDriverTest, WindowIsCreatedRestyledAndDestroyed)
{
    CSdlWindow window;
    // SDL numbers its windows from 1, so 0 can stand for no window.
    EXPECT_EQ(window.GetId(), 0u);
    ASSERT_TRUE(window.Create("Meadow \xC3\xA9", false, 10, 20, 640, 480)) << CSdlDisplay::LastError();
    EXPECT_NE(window.GetId(), 0u);
    int width = 0, height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // Resizes the existing window, without a Destroy and Create in between.
    ASSERT_TRUE(window.Restyle(false, 0, 0, 800, 600, false));
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 800);

    window.Destroy();
    EXPECT_FALSE(window.Exists());
}

} // namespace
} // namespace vx::platform
