/*
 * Keeps a table with one function pointer per screen, indexed by the enum value. Open calls the
 * entry, or logs an error and returns false when it is null.
 */
#include "Common/UI/ScreenOpeners.h"

#include "vx/misc/Log.h"

#include <array>
#include <cstddef>

namespace game
{
namespace
{

std::array<CScreenOpeners::Opener, static_cast<size_t>(CScreenOpeners::EScreen::Count)>& Openers()
{
    // Built at the first call with null entries, so openers can be installed at any point of
    // start-up.
    static std::array<CScreenOpeners::Opener, static_cast<size_t>(CScreenOpeners::EScreen::Count)>
        s_Openers{};
    return s_Openers;
}

} // namespace

void CScreenOpeners::Install(EScreen screen, Opener opener)
{
    // Count is the table's size, one past the last valid index, and must not be passed as a
    // screen.
    Openers()[static_cast<size_t>(screen)] = opener;
}

void CScreenOpeners::UninstallAll()
{
    Openers().fill(nullptr);
}

bool CScreenOpeners::Open(EScreen screen, vx::gui::CWindow& parent, int argument)
{
    const Opener opener = Openers()[static_cast<size_t>(screen)];
    if (!opener)
    {
        VX_LOG("game", vx::misc::LogError, "No screen opener is installed for screen %d",
               static_cast<int>(screen));
        return false;
    }
    opener(parent, argument);
    return true;
}

} // namespace game
