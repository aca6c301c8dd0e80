/*
 * Keeps one settings table, built on first use, for products to share.
 */
#include "Game/objects/Product.h"

#include "Game/TypeSettings.h"

namespace game
{

void CProduct::LoadSettings()
{
    Settings().Load();
}

CTypeSettings& CProduct::Settings()
{
    static CTypeSettings s_Settings("products");
    return s_Settings;
}

} // namespace game
