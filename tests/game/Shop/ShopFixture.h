/*
 * Gives a shop test a loaded profile without game data. Members are built before the constructor
 * body runs, so the old hooks are saved and the catalogue is in place by the time the body
 * installs plain picture hooks and adds the profile. Tests then reach the shop through that
 * profile, and the destructor restores the hooks, which outlive a single test.
 */
#pragma once

#include "Shop/Shop.h"
#include "Shop/ShopHooks.h"

#include "game/Awards/AwardsFixture.h"
#include "game/Shop/CatalogueFiles.h"
#include "game/profiles/ProfileFixture.h"

#include <string_view>

namespace game::test
{

// A small catalogue with one item of each kind, "twin" both an animal and a service, and the products' and
// animals' pictures named after them; a profile manager with one current profile selling it, with the
// fifteen awards.
class ShopFixture : public ProfileFixture
{
protected:
    // An upgrade without stars is free: "cat" costs 100, then 250, then nothing.
    static constexpr const char* Catalogue = R"(<shop>
        <animals>
          <cat name="Cat" desc="Gathers" image="cat"><upgrade stars="100" gems="1"/><upgrade stars="250"/><upgrade/></cat>
          <twin image="animal_twin"><upgrade stars="5"/></twin>
        </animals>
        <services>
          <car image="car"><upgrade stars="50"/></car>
          <twin image="service_twin"/>
        </services>
        <houses>
          <mill image="mill"><upgrade stars="10"/><upgrade stars="20"/></mill>
          <kennel image="kennel"><upgrade/></kennel>
        </houses>
        <bonuses>
          <grass image="grass" bonus_type="1" stars="7" gems="2" amount="3" duration="500"/>
          <guard image="guard" bonus_type="5"/>
        </bonuses>
        <token name="Token" desc="Spins" image="token" stars="1000"/>
      </shop>)";
    static constexpr const char* Houses = R"(<houses>
        <mill type="4" production_type="product" product_id="flour">
          <raw_materials><material id="egg"/><material id="milk"/></raw_materials>
          <upgrades><upgrade production_amount="1"/><upgrade production_amount="3"/></upgrades>
        </mill>
        <kennel type="7" production_type="production_pet" product_id="dog">
          <raw_materials><material id="bone"/></raw_materials>
          <upgrades><upgrade production_amount="2"/></upgrades>
        </kennel>
      </houses>)";

    ShopFixture()
    {
        // The hooks go in before AddProfile, because house items ask for their goods' pictures
        // while the shop loads: "flour" becomes "product_flour".
        SShopHooks& hooks = ShopHooks();
        hooks.m_ProductImage = [](std::string_view product)
        { return vx::IdString("product_").Append(product); };
        hooks.m_SaleImage = [](std::string_view animal) { return vx::IdString("sale_").Append(animal); };
        hooks.m_OpenLevel = nullptr;
        EXPECT_TRUE(m_Files.IsOffered());
        m_Profile = m_Manager.AddProfile(CProfile::Name(u"Player"));
        m_Manager.SetCurrentProfile(m_Profile);
        // Drops what the setup logged, so tests count only their own messages.
        m_Log.Clear();
    }
    ~ShopFixture() override { ShopHooks() = m_SavedHooks; }

    CShop& Shop() { return m_Profile->GetShop(); }
    CShopItem& Item(std::string_view id)
    {
        CShopItem* const item = Shop().FindItem(id);
        EXPECT_NE(item, nullptr) << id;
        // A missing id has already failed the test; the first animal only keeps the reference
        // valid.
        return item ? *item : *Shop().GetAnimals().front();
    }

    // Copied during member initialisation, before the constructor body overwrites the hooks.
    const SShopHooks m_SavedHooks = ShopHooks();
    CCatalogueFiles m_Files{Catalogue, Houses};
    CScopedAwardsCatalogue m_Awards{AwardsXml({})};
    CProfile* m_Profile = nullptr;
};

} // namespace game::test
