/*
 * Checks that a service tip shows the picture of the item's current upgrade, before and after the
 * item's level changes.
 */
#include "Shop/ServiceToolTipWidget.h"

#include "Shop/ShopItem.h"

#include "game/Common/UI/ToolTips/ToolTipFixture.h"
#include "game/Game/GameLevelSources.h"

#include "vx/gui/ImageWidget.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// A service tip for the bakery of the shop.
class ServiceToolTip : public CToolTipFixture
{
protected:
    // Declared before m_Bakery, which is built from its first child; members are initialised in
    // this order.
    std::shared_ptr<vx::core::CSettings> m_Catalogue =
        ParseSettings(R"(<bakery name="Bakery" image="bakery"><upgrade/><upgrade/></bakery>)");
    CShopItem m_Bakery{*m_Catalogue->FirstChild()};
};

TEST_F(ServiceToolTip, ShowsTheImageOfTheCurrentUpgrade)
{
    const vx::misc::CPtr<CServiceToolTipWidget> tip = new CServiceToolTipWidget();
    tip->SetText(&m_Bakery);
    auto* image = dynamic_cast<vx::gui::CImageWidget*>(tip->FindChild(vx::IdString("service_image"), true).Get());
    ASSERT_NE(image, nullptr);
    tip->ShowAt(100.0f, 300.0f);
    EXPECT_EQ(image->GetImage().m_Texture, Texture("bakery_01"));
    // Pictures count from 1 and levels from 0, so level 1 shows "bakery_02". SetText is not called
    // again: ShowAt itself has to pick up the new level.
    m_Bakery.m_UpgradeLevel = 1;
    tip->ShowAt(100.0f, 300.0f);
    EXPECT_EQ(image->GetImage().m_Texture, Texture("bakery_02"));
}

} // namespace
} // namespace game::test
