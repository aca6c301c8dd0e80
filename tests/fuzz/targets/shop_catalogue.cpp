// The shop's catalogue from any bytes: the texts between zero bytes are the file resources "shop" and
// "houses" and the "shop" member of a saved profile (styled JSON). A shop loads the catalogue and restores
// the saved state; then every item answers its picture, its next price and whether it is at the top, each
// house its production amounts, and the state is saved again.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "support/FactoryTestSupport.h"
#include "support/ResTestSupport.h"
#include "support/ScopedGlobal.h"

#include "Shop/Shop.h"
#include "Shop/ShopHooks.h"
#include "profiles/states/ShopState.h"

#include "gamestate/statebase/marshal/FromData.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"

#include <json/value.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{

void Offer(vx::res::CFilesFactory& files, const char* name, std::string_view text)
{
    (void)files.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeFile, name, "file.xml").View(),
                              vx::test::ArrayData(std::string(text)));
}

void Ask(const game::CShopItem& item)
{
    (void)item.GetImage();
    (void)item.GetUpgradeCost();
    (void)item.HasMaxUpgrade();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vx::test::CInstalledManager manager;
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 3);
    vx::res::CFilesFactory files;
    const vx::test::CScopedGlobal<vx::res::CFilesFactory> global(g_FilesFactory, &files);
    Offer(files, "shop", parts[0]);
    if (parts.size() > 1)
        Offer(files, "houses", parts[1]);
    // The pictures of the houses' goods are their names, so that every production type reaches a picture.
    game::ShopHooks().m_ProductImage = [](std::string_view product) { return vx::IdString(product); };
    game::ShopHooks().m_SaleImage = [](std::string_view animal) { return vx::IdString(animal); };

    game::CShop shop;
    Json::Value saved;
    if (parts.size() > 2 && gamestate::marshal::FromData(saved, parts[2].data(), parts[2].data() + parts[2].size()))
    {
        game::CShopState state(nullptr, vx::IdString("shop"));
        if (state.Load(saved))
            shop.LoadState(state);
    }
    for (const auto& item : shop.GetAnimals())
        Ask(*item);
    for (const auto& item : shop.GetServices())
        Ask(*item);
    for (const auto& item : shop.GetBonuses())
        Ask(*item);
    for (const auto& item : shop.GetHouses())
    {
        Ask(*item);
        for (int upgrade = -1; upgrade <= game::CShopItem::MaxUpgrades; ++upgrade)
            (void)item->GetProductionAmount(upgrade);
    }
    game::CShopState again(nullptr, vx::IdString("shop"));
    shop.SaveState(again);
    return 0;
}
