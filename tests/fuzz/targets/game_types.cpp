// The farm's type resources from any bytes: the texts between zero bytes are the file resources "houses",
// "products" and "pets", which the house, product and pet classes parse as at start-up; the game types
// are then built from them and every type they name is looked up both ways, with its depot or sale item.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "support/FactoryTestSupport.h"
#include "support/ResTestSupport.h"
#include "support/ScopedGlobal.h"

#include "Game/GameTypes.h"
#include "Game/TypeSettings.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"
#include "Game/pets/Pet.h"

#include "vx/core/SettingsGroup.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{

// The elements of a loaded group, or none.
const vx::core::CSettingsGroup::ChildList& Elements(const game::CTypeSettings& settings)
{
    static const vx::core::CSettingsGroup::ChildList s_None;
    return settings.Group() ? settings.Group()->Children() : s_None;
}

vx::IdString NameOf(const vx::core::CSettingsGroup& element)
{
    return vx::IdString(std::string_view(element.Name().Text()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vx::test::CInstalledManager manager;
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 3);
    vx::res::CFilesFactory files;
    const vx::test::CScopedGlobal<vx::res::CFilesFactory> global(g_FilesFactory, &files);
    const char* const names[] = {"houses", "products", "pets"};
    for (size_t i = 0; i < parts.size(); ++i)
        (void)files.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeFile, names[i], "file.xml").View(),
                                  vx::test::ArrayData(std::string(parts[i])));

    game::CHouse::Settings().Clear();
    game::CProduct::Settings().Clear();
    game::CPet::Settings().Clear();
    game::CHouse::LoadSettings();
    game::CProduct::LoadSettings();
    game::CPet::LoadSettings();
    game::CGameTypes types;
    types.Load();

    for (const vx::core::CSettingsGroup::Ptr& house : Elements(game::CHouse::Settings()))
        (void)types.GetHouseName(house->GetAttributeInt(vx::IdString("type")));
    for (const vx::core::CSettingsGroup::Ptr& product : Elements(game::CProduct::Settings()))
    {
        const int32_t id = types.GetProductId(NameOf(*product));
        (void)types.GetProductName(id);
        (void)types.GetProductItem(id);
    }
    for (const vx::core::CSettingsGroup::Ptr& pet : Elements(game::CPet::Settings()))
    {
        const int32_t id = types.GetPetId(NameOf(*pet));
        (void)types.GetPetName(id);
        (void)types.GetPetItem(id);
    }
    return 0;
}
