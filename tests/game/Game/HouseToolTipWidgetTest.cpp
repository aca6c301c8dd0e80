/*
 * Checks what the house tip shows for a shop item, with or without a house standing in the level.
 * The fixture gives the tip a bakery item and prepares a house of the same type. Each test then
 * changes the item or the house, calls SetHouse and reads the tip's parts by name, so a change
 * shows only after that call.
 */
#include "Game/HouseToolTipWidget.h"

#include "Game/TypeSettings.h"
#include "Game/houses/House.h"
#include "Shop/ShopItemHouse.h"

#include "GameLevelSources.h"
#include "game/Common/UI/ToolTips/ToolTipFixture.h"

#include "support/LogCapture.h"

#include "qe/Scene.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

// A house tip for the bakery of the shop, which makes bread of grain and milk.
class HouseToolTip : public CToolTipFixture
{
protected:
    HouseToolTip()
    {
        m_Bakery.m_ProductImage = vx::IdString("bread");
        m_Bakery.m_RawMaterials = {vx::IdString("grain"), vx::IdString("milk")};
        m_Tip->m_Item = &m_Bakery;
        // Eleven levels, so that the house reaches every suffix and one beyond.
        std::string upgrades;
        for (int level = 1; level <= 11; ++level)
            upgrades += "<upgrade/>";
        // Put in place before Setup names the bakery, so that the house has these eleven levels to
        // climb.
        CHouse::Settings().Replace(ParseSettings(
            R"(<houses><bakery type="0" production_type="product" falling_speed="1"><raw_materials/><upgrades>)" +
            upgrades + "</upgrades></bakery></houses>"));
        m_House.Setup(vx::IdString("bakery"), 1, 0);
    }
    // The house settings are shared by the whole process; clearing them keeps this bakery out of
    // later tests.
    ~HouseToolTip() override { CHouse::Settings().Clear(); }

    template <typename T> T& Part(const char* name) const
    {
        T* part = dynamic_cast<T*>(m_Tip->FindChild(vx::IdString(name), true).Get());
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    // Looks at the part's own hidden flag only, not at those of its parents.
    bool Shown(const char* name) const { return !(Part<vx::gui::CWidget>(name).m_Flags & CBaseWidget::FlagHidden); }
    vx::graphics::CTexture* Shows(const char* name) const { return Part<vx::gui::CImageWidget>(name).GetImage().m_Texture; }

    std::shared_ptr<vx::core::CSettings> m_Catalogue = ParseSettings(
        R"(<catalogue><bakery name="Bakery" image="bakery"><upgrade/></bakery>
           <bakery type="0" production_type="combine"><raw_materials><material id="grain"/></raw_materials>
           <upgrades><upgrade/></upgrades></bakery></catalogue>)");
    // Built from the two catalogue entries, the first with name and image, the second with type
    // and production, so m_Catalogue must be declared earlier. The constructor then overwrites the
    // materials.
    CShopItemHouse m_Bakery{*m_Catalogue->FirstChild()->Children()[0], *m_Catalogue->FirstChild()->Children()[1]};
    qe::CScene m_Scene;
    CHouse m_House{m_Scene};
    vx::misc::CPtr<CHouseToolTipWidget> m_Tip = new CHouseToolTipWidget();
};

TEST_F(HouseToolTip, TwoRawMaterialsShowInTheOuterSlotsWithOneCount)
{
    m_Tip->SetHouse();
    EXPECT_FALSE(Shown("raw_product_0"));
    EXPECT_TRUE(Shown("raw_product_1"));
    EXPECT_TRUE(Shown("raw_product_2"));
    EXPECT_FALSE(Shown("raw_count_0"));
    // Two materials share one count label, raw_count_1; a single one uses raw_count_0.
    EXPECT_TRUE(Shown("raw_count_1"));
    EXPECT_EQ(Shows("raw_product_1"), Texture("grain"));
    EXPECT_EQ(Shows("raw_product_2"), Texture("milk"));
    EXPECT_EQ(Shows("release_product"), Texture("bread"));

    // Drops the milk and keeps the grain. The same tip is filled again, so SetHouse must also hide
    // what the first call showed.
    m_Bakery.m_RawMaterials.resize(1);
    m_Tip->SetHouse();
    EXPECT_TRUE(Shown("raw_product_0"));
    EXPECT_FALSE(Shown("raw_product_1"));
    EXPECT_TRUE(Shown("raw_count_0"));
    EXPECT_FALSE(Shown("raw_count_1"));
}

TEST_F(HouseToolTip, TheCountAndImageFollowTheHouseOrElseThePurchasedUpgrade)
{
    struct SCase
    {
        bool m_InLevel;
        uint16_t m_Level;
        const char16_t* m_Count;
        const char* m_Image;
        size_t m_Assertions;
    };
    // The picture's suffix is the level plus one, and the count is the level but at least 1: level
    // 0 gives "1 x" and bakery_01, level 2 gives "2 x" and bakery_03. Level 10 would need suffix
    // 11, so it asserts once and stays at bakery_10.
    const SCase cases[] = {
        {true, 0, u"1 x", "bakery_01", 0}, {true, 2, u"2 x", "bakery_03", 0}, {true, 10, u"10 x", "bakery_10", 1},
        {false, 1, u"1 x", "bakery_02", 0},
    };
    for (const SCase& c : cases)
    {
        vx::test::CLogCapture log;
        // The house counts from 1 where the table counts from 0, so level 2 is passed as 3.
        m_House.SetLevel(c.m_InLevel ? c.m_Level + 1 : 0);
        m_Bakery.m_UpgradeLevel = c.m_Level;
        m_Tip->m_House = c.m_InLevel ? &m_House : nullptr;
        m_Tip->SetHouse();
        // All three labels get the text, even raw_count_0, which is hidden while there are two
        // materials.
        for (const char* label : {"release_count", "raw_count_0", "raw_count_1"})
            EXPECT_EQ(Part<vx::gui::CLabelWidget>(label).GetText(), c.m_Count) << label << " " << c.m_Level;
        EXPECT_EQ(Shows("house_image"), Texture(c.m_Image)) << c.m_Image;
        EXPECT_EQ(log.CountAssertions("index >= 0 && index <= last"), c.m_Assertions) << c.m_Level;
    }
}

} // namespace
} // namespace game::test
