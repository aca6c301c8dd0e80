/*
 * Maps an SDL key press to a Win32 virtual-key code in three steps, and the first that gives a
 * non-zero code wins: the layout's keycode, then the letter or digit at the key's physical
 * position, then a table for the remaining keys. Zero means "no match" throughout, so each step
 * can simply fall through to the next. The only state is the lookup table, filled on first use and
 * constant afterwards.
 */
#include "platform/shell/SdlKeyTable.h"

#include "platform/shell/VirtualKeys.h"

#include <array>

namespace vx::platform
{
namespace
{

using namespace win32;

struct CScancodeKey
{
    SDL_Scancode m_Scancode;
    // Must fit in 8 bits, because ScancodeTable stores it as a byte.
    uint32_t m_VirtualKey;
};

// Left and right modifiers share one code, as do both Enter keys, so the result cannot tell them
// apart. Letters, top-row digits and F1 to F12 are handled in code instead.
constexpr CScancodeKey s_ScancodeKeys[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

// Scancode-indexed lookup built once from the table above.
const std::array<uint8_t, SDL_NUM_SCANCODES>& ScancodeTable()
{
    static const std::array<uint8_t, SDL_NUM_SCANCODES> s_Table = []
    {
        // Zero-filled, so a scancode without an entry reads as unmapped.
        std::array<uint8_t, SDL_NUM_SCANCODES> table{};
        for (const CScancodeKey& entry : s_ScancodeKeys)
            table[entry.m_Scancode] = static_cast<uint8_t>(entry.m_VirtualKey);
        // Both numberings are consecutive from F1 to F12 (i = 4 maps F5 to VK_F1 + 4). SDL places
        // F13 and up elsewhere, so raising the limit would overwrite other keys.
        for (int i = 0; i < 12; ++i)
            table[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(VK_F1 + i);
        return table;
    }();
    return s_Table;
}

uint32_t AlphanumericFromKeycode(SDL_Keycode code)
{
    // SDL letter keycodes are lowercase ASCII while virtual keys use uppercase: SDLK_c gives 'A' +
    // 2 = 'C'.
    if (code >= SDLK_a && code <= SDLK_z)
        return 'A' + static_cast<uint32_t>(code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<uint32_t>(code);
    return 0;
}

uint32_t AlphanumericFromScancode(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return 'A' + static_cast<uint32_t>(code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return '1' + static_cast<uint32_t>(code - SDL_SCANCODE_1);
    // SDL orders the digit row 1 to 9 and then 0, so 0 can't join the range above: '1' + 9 would
    // be ':'.
    if (code == SDL_SCANCODE_0)
        return '0';
    return 0;
}

} // namespace

uint32_t VirtualKeyFromSdl(const SDL_Keysym& key)
{
    if (const uint32_t latin = AlphanumericFromKeycode(key.sym))
        return latin;
    // Reached on a French layout, for example, where the unshifted top row types symbols: the key
    // that types '&' still gives '1'.
    if (const uint32_t position = AlphanumericFromScancode(key.scancode))
        return position;
    // The array index below is unchecked, so out-of-range scancodes must stop here.
    if (key.scancode < 0 || key.scancode >= SDL_NUM_SCANCODES)
        return 0;
    return ScancodeTable()[key.scancode];
}

} // namespace vx::platform
