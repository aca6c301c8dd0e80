/*
 * Keeps one settings object for "pets", built on first use; LoadSettings fills it.
 */
#include "Game/pets/Pet.h"

#include "Game/TypeSettings.h"

namespace game
{

void CPet::LoadSettings()
{
    Settings().Load();
}

CTypeSettings& CPet::Settings()
{
    static CTypeSettings s_Settings("pets");
    return s_Settings;
}

} // namespace game
