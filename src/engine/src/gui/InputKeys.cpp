/*
 * Translates Windows virtual keys and mouse flags into the GUI's own key codes and modifier bits.
 * Function keys are mapped by offset, digits and letters pass through unchanged, and the remaining
 * keys are looked up in a small table.
 */
#include "vx/gui/InputKeys.h"

#include "platform/shell/VirtualKeys.h"

namespace vx::gui
{

using namespace platform::win32;

namespace
{

struct CKeyRow
{
    uint32_t m_VirtualKey;
    uint32_t m_Key;
};

constexpr CKeyRow s_KeyRows[] = {
    {VK_LEFT, KeyLeft},       {VK_RIGHT, KeyRight},   {VK_UP, KeyUp},         {VK_DOWN, KeyDown},
    {VK_HOME, KeyHome},       {VK_END, KeyEnd},       {VK_PRIOR, KeyPageUp},  {VK_NEXT, KeyPageDown},
    {VK_INSERT, KeyInsert},   {VK_DELETE, KeyDelete}, {VK_SPACE, KeySpace},   {VK_BACK, KeyBackspace},
    {VK_RETURN, KeyReturn},   {VK_TAB, KeyTab},       {VK_ESCAPE, KeyEscape}, {VK_OEM_2, KeySlash},
    {VK_OEM_MINUS, KeyMinus}, {VK_OEM_PLUS, KeyPlus},
};

} // namespace

// F1 to F12 are consecutive in both sets, so F3 becomes KeyF1 + 2. A key with no mapping gives 0.
uint32_t TranslateVirtualKey(uint32_t virtualKey)
{
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return KeyF1 + (virtualKey - VK_F1);
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    for (const CKeyRow& row : s_KeyRows)
    {
        if (row.m_VirtualKey == virtualKey)
            return row.m_Key;
    }
    return 0;
}

uint32_t GetKeyModifiers(const IKeyState& keys)
{
    return (keys.IsKeyDown(VK_MENU) ? ModifierAlt : 0) | (keys.IsKeyDown(VK_SHIFT) ? ModifierShift : 0) |
           (keys.IsKeyDown(VK_CONTROL) ? ModifierCtrl : 0);
}

// Alt is not among the mouse message flags, so it is asked of the keyboard. Flags of 12 (Shift and
// Ctrl) become 3; the mask drops other bits, such as the middle button's.
uint32_t GetMouseModifiers(const IKeyState& keys, uint32_t flags)
{
    // MK_SHIFT 4 and MK_CONTROL 8 shifted down are the Shift and Ctrl bits.
    return (keys.IsKeyDown(VK_MENU) ? ModifierAlt : 0) | ((flags >> 2) & (ModifierShift | ModifierCtrl));
}

} // namespace vx::gui
