/*
 * Holds the one settings table of the houses, built on first use and filled by LoadSettings.
 */
#include "Game/houses/House.h"

#include "Game/TypeSettings.h"

namespace game
{

void CHouse::LoadSettings()
{
    Settings().Load();
}

CTypeSettings& CHouse::Settings()
{
    static CTypeSettings s_Settings("houses");
    return s_Settings;
}

} // namespace game
