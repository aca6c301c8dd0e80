/*
 * Tests the translation of keyboard input into the engine's own key codes, and the gathering of
 * modifier keys. One test checks every virtual key from 0 to 255 against a table, another follows
 * SDL keys through the virtual key to the engine code, and the last reads modifiers from a fake
 * shell. A result of 0 means that the engine has no code for the key.
 */
#include "vx/gui/InputKeys.h"

#include "support/FakeSystemIntegration.h"

#include "platform/shell/SdlKeyTable.h"
#include "platform/shell/VirtualKeys.h"
#include "platform/shell/Win32Messages.h"

#include <gtest/gtest.h>

#include <map>

namespace vx::test
{
namespace
{

using namespace vx::platform::win32;
using namespace vx::gui;

TEST(inputTranslateVirtualKey, MapsExactlyTheEngineKeys)
{
    // Lists only the keys that have an engine code; a key left out is expected to give 0. Code
    // 10028 is used by no row.
    std::map<uint32_t, uint32_t> expected = {
        {VK_LEFT, 10000},  {VK_RIGHT, 10001}, {VK_UP, 10002},     {VK_DOWN, 10003},   {VK_HOME, 10004},
        {VK_END, 10005},   {VK_PRIOR, 10006}, {VK_NEXT, 10007},   {VK_INSERT, 10008}, {VK_DELETE, 10009},
        {VK_SPACE, 10010}, {VK_BACK, 10011},  {VK_RETURN, 10012}, {VK_TAB, 10013},    {VK_ESCAPE, 10014},
        {191, 10027},      {189, 10029},      {187, 10030},
    };
    // The function keys are consecutive on both sides, so F1 to F12 run from 10015 to 10026.
    for (uint32_t i = 0; i < 12; ++i)
        expected[VK_F1 + i] = 10015 + i;
    // Digits and capital letters keep their value, because their virtual key codes equal their
    // ASCII codes.
    for (uint32_t c = '0'; c <= '9'; ++c)
        expected[c] = c;
    for (uint32_t c = 'A'; c <= 'Z'; ++c)
        expected[c] = c;

    // Walks the whole range and not just the table, so a key that is mapped by mistake fails as
    // well.
    for (uint32_t vk = 0; vk < 256; ++vk)
    {
        const auto row = expected.find(vk);
        EXPECT_EQ(TranslateVirtualKey(vk), row != expected.end() ? row->second : 0u) << "VK " << vk;
    }
    // One value written out by hand, F5 = 10015 + 4, as a check on the loop that filled the table.
    EXPECT_EQ(TranslateVirtualKey(VK_F1 + 4), 10019u);
    EXPECT_EQ(TranslateVirtualKey(VK_OEM_COMMA), 0u);
}

struct CKeyChain
{
    SDL_Scancode m_Scancode;
    SDL_Keycode m_Keycode;
    // 0 where the key must not reach the engine, as with the keypad's 5 and plus.
    uint32_t m_EngineKey;
};

TEST(inputTranslateVirtualKey, EverySdlKeyTheEngineReadsReachesItsEngineCode)
{
    // Both Enter keys share code 10012. For letters the layout's keycode decides, so the Q
    // position that yields "a" counts as A; a keycode outside the Latin letters falls back to the
    // key's position.
    const CKeyChain chains[] = {
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 10000},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 10001},
        {SDL_SCANCODE_UP, SDLK_UP, 10002},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 10003},
        {SDL_SCANCODE_HOME, SDLK_HOME, 10004},
        {SDL_SCANCODE_END, SDLK_END, 10005},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 10006},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 10007},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, 10008},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 10009},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 10010},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 10011},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 10012},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 10012},
        {SDL_SCANCODE_TAB, SDLK_TAB, 10013},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 10014},
        {SDL_SCANCODE_F1, SDLK_F1, 10015},
        {SDL_SCANCODE_F2, SDLK_F2, 10016},
        {SDL_SCANCODE_F3, SDLK_F3, 10017},
        {SDL_SCANCODE_F4, SDLK_F4, 10018},
        {SDL_SCANCODE_F5, SDLK_F5, 10019},
        {SDL_SCANCODE_F6, SDLK_F6, 10020},
        {SDL_SCANCODE_F7, SDLK_F7, 10021},
        {SDL_SCANCODE_F8, SDLK_F8, 10022},
        {SDL_SCANCODE_F9, SDLK_F9, 10023},
        {SDL_SCANCODE_F10, SDLK_F10, 10024},
        {SDL_SCANCODE_F11, SDLK_F11, 10025},
        {SDL_SCANCODE_F12, SDLK_F12, 10026},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, 10027},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, 10029},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 10030},
        {SDL_SCANCODE_0, SDLK_0, '0'},
        {SDL_SCANCODE_9, SDLK_9, '9'},
        {SDL_SCANCODE_A, SDLK_a, 'A'},
        {SDL_SCANCODE_Z, SDLK_z, 'Z'},
        {SDL_SCANCODE_Q, SDLK_a, 'A'}, // a French layout's A
        {SDL_SCANCODE_A, 0x444, 'A'},  // Cyrillic ef on the A key
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 0},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0},
    };
    for (const CKeyChain& chain : chains)
    {
        // Zeroed first, so that the fields not set below, such as the modifier state, do not vary
        // between runs.
        SDL_Keysym key{};
        key.scancode = chain.m_Scancode;
        key.sym = chain.m_Keycode;
        EXPECT_EQ(TranslateVirtualKey(platform::VirtualKeyFromSdl(key)), chain.m_EngineKey)
            << SDL_GetScancodeName(chain.m_Scancode);
    }
}

TEST(inputModifiers, KeyModifiersComeFromKeyStateAndMouseModifiersFromTheFlagsPlusAlt)
{
    CFakeSystemIntegration shell;
    EXPECT_EQ(GetKeyModifiers(shell), 0u);
    // All three are held down for both calls below, so the difference between the two results
    // comes from the functions alone.
    shell.m_KeysDown = {VK_SHIFT, VK_CONTROL, VK_MENU};
    EXPECT_EQ(GetKeyModifiers(shell), ModifierShift | ModifierCtrl | ModifierAlt);
    // Mouse messages carry flags for Shift and Ctrl but none for Alt, so Alt alone is read from
    // the key state.
    EXPECT_EQ(GetMouseModifiers(shell, 0), ModifierAlt); // held Shift and Ctrl are not the message's
    shell.m_KeysDown = {};
    // The button bits share the same flag word and must not show up among the modifiers.
    EXPECT_EQ(GetMouseModifiers(shell, MK_SHIFT | MK_LBUTTON), ModifierShift);
    EXPECT_EQ(GetMouseModifiers(shell, MK_CONTROL | MK_MBUTTON), ModifierCtrl);
}

} // namespace
} // namespace vx::test
