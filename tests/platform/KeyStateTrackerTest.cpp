/*
 * Feeds window messages straight into the tracker and checks which virtual keys it then reports as
 * held.
 */
#include "platform/shell/KeyStateTracker.h"

#include "platform/shell/VirtualKeys.h"
#include "platform/shell/Win32Messages.h"

#include <gtest/gtest.h>

namespace vx::platform
{
namespace
{

using namespace win32;

TEST(KeyStateTracker, FollowsKeyAndSystemKeyMessages)
{
    CKeyStateTracker keys;
    keys.OnMessage(WM_KEYDOWN, VK_CONTROL);
    keys.OnMessage(WM_SYSKEYDOWN, VK_MENU);
    EXPECT_TRUE(keys.IsKeyDown(VK_CONTROL));
    EXPECT_TRUE(keys.IsKeyDown(VK_MENU));
    keys.OnMessage(WM_SYSKEYUP, VK_MENU);
    EXPECT_FALSE(keys.IsKeyDown(VK_MENU));
    // Virtual key codes fit in a byte, so this one is out of range and must read as not held.
    EXPECT_FALSE(keys.IsKeyDown(0x1000));
}

TEST(KeyStateTracker, LosingTheFocusReleasesEverything)
{
    CKeyStateTracker keys;
    keys.OnMessage(WM_KEYDOWN, VK_SHIFT);
    // Gaining activation must leave held keys alone.
    keys.OnMessage(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(keys.IsKeyDown(VK_SHIFT));
    keys.OnMessage(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(keys.IsKeyDown(VK_SHIFT));
}

} // namespace
} // namespace vx::platform
