#include "Common/UI/ToolTips/MouseMoveWatcherWidget.h"
#include "Common/UI/ToolTips/HouseToolTipWidget.h"
#include "Common/UI/ToolTips/MapToolTipWidget.h"
#include "Common/UI/ToolTips/ServiceToolTipWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Common/UI/ToolTips/TipWidget.h"
#include "Game/House.h"
#include "GameApplication.h"
#include "Shop/ShopItemHouse.h"

#include "../UiFixture.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include "vx/gui/GuiFactory.h"
#include "vx/graphics/Image.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

using vx::core::CMatrix3;
using vx::core::CVector2;
using vx::gui::CBaseWidget;
using vx::test::CProbeWidget;
using ProbePtr = vx::misc::CPtr<CProbeWidget>;
using TipPtr = vx::misc::CPtr<CTipWidget>;

// Panels of 100 x 50 whose point (10, 40) lands on the target's centre, on a screen of 1024 x 768: a target
// in a parent window-sized widget.
class ToolTip : public CUiFixture
{
protected:
    ToolTip()
    {
        vx::test::CGuiXml registersKinds("<widget/>");
        vx::test::RegisterProbeKind();
        g_GuiFactory = &m_Factory;
        g_GameTimeGroup = m_Game;
        for (const char* image : {"tip_back", "grain", "milk", "bread", "bakery_01", "bakery_02", "bakery_03", "bakery_10"})
            EXPECT_EQ(m_Images.Add(image, 100, 50), vx::res::ResOk) << image;
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Factory, "tips", R"(<GUI>
            <layout_widget id="tip" width="100" height="50" tip_point="10 40" reverse_offset="7 9" delta="10">
                <image_widget id="tool_back" image="tip_back" width="100" height="50" abs_pos="true"/>
                <probe_widget id="text_container" width="80" height="30" abs_pos="true"/>
            </layout_widget>
            <layout_widget id="bare" width="100" height="50"/>
            <layout_widget id="eager" width="100" height="50" tip_point="10 40" delay="-5">
                <image_widget id="tool_back" image="tip_back" width="100" height="50" abs_pos="true"/>
                <probe_widget id="text_container" width="80" height="30" abs_pos="true"/>
            </layout_widget>
            <layout_widget id="map_tool_tip" width="100" height="50" insets="12 8">
                <image_widget id="tool_back" image="tip_back" width="100" height="50" abs_pos="true"/>
                <probe_widget id="text_container" width="100" height="30" abs_pos="true">
                    <label_widget id="title" width="150" height="30" abs_pos="true"/>
                </probe_widget>
            </layout_widget>
            <layout_widget id="house_tool_tip" width="200" height="100">
                <label_widget id="title" width="100" height="20"/>
                <image_widget id="house_image" width="40" height="40"/>
                <image_widget id="release_product" width="20" height="20"/>
                <image_widget id="raw_product_0" width="20" height="20"/>
                <image_widget id="raw_product_1" width="20" height="20"/>
                <image_widget id="raw_product_2" width="20" height="20"/>
                <label_widget id="release_count" width="30" height="20"/>
                <label_widget id="raw_count_0" width="30" height="20"/>
                <label_widget id="raw_count_1" width="30" height="20"/>
            </layout_widget>
            <layout_widget id="service_tool_tip" width="200" height="100">
                <label_widget id="title" width="100" height="20"/>
                <label_widget id="desc" width="100" height="20"/>
                <image_widget id="service_image" width="40" height="40"/>
            </layout_widget>
            <layout_widget id="simple_tool_tip" width="100" height="50">
                <label_widget id="text" width="100" height="30"/>
            </layout_widget>
        </GUI>)", "<GUITemplates/>"),
                  vx::res::ResOk);
        m_Parent->SetSize(1024.0f, 768.0f);
        m_Parent->m_LogNotices = false;
    }
    ~ToolTip() override
    {
        g_GameTimeGroup = nullptr;
        g_GuiFactory = nullptr;
    }

    // A target of 50 x 50 at the point, with a tip attached.
    TipPtr AttachAt(float x, float y, const char* templateId = "tip")
    {
        m_Target = CProbeWidget::Make(nullptr, "target", x, y, 50.0f);
        m_Parent->AddChild(m_Target);
        TipPtr tip = new CTipWidget(vx::IdString(templateId));
        tip->Attach(nullptr, m_Target.Get(), nullptr, m_Parent.Get());
        return tip;
    }

    // Pointer moves in the parent's coordinates: hit-tested, then to the listeners.
    void MoveTo(int x, int y)
    {
        m_Parent->OnMouseMove({x, y}, 0, false);
        m_Parent->OnMouseMove({x, y}, 0, true);
    }
    // A frame later by ms, and one more at the same time: a finished delay calls back at the update after.
    void After(int64_t ms)
    {
        Frame(*m_Parent, ms);
        Frame(*m_Parent);
    }
    static bool Hidden(const CTipWidget& tip) { return (tip.m_Flags & CBaseWidget::FlagHidden) != 0; }

    vx::test::CResourceManagerScope m_Manager;
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_Factory;
    vx::test::CImageAssets m_Images{m_Rendering.Factory()};
    ProbePtr m_Parent = CProbeWidget::Make(nullptr, "parent");
    ProbePtr m_Target;
};

TEST_F(ToolTip, ShowsAfterTheDefaultDelayAndNotWhenThePointerLeftBefore)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    EXPECT_EQ(tip->m_Delay, 1000);
    MoveTo(120, 320);
    After(999);
    EXPECT_TRUE(Hidden(*tip));
    After(2);
    EXPECT_FALSE(Hidden(*tip));

    MoveTo(500, 500);
    EXPECT_TRUE(Hidden(*tip));
    MoveTo(120, 320);
    After(900);
    MoveTo(500, 500);
    After(500);
    EXPECT_TRUE(Hidden(*tip));
}

TEST_F(ToolTip, ANegativeDelayCountsAsNoneWithALogLine)
{
    vx::test::CLogCapture log;
    const TipPtr tip = AttachAt(100.0f, 300.0f, "eager");
    EXPECT_EQ(tip->m_Delay, 0);
    EXPECT_EQ(log.CountContaining("delay -5 is negative"), 1u);
    MoveTo(120, 320);
    After(1);
    EXPECT_FALSE(Hidden(*tip));
}

TEST_F(ToolTip, MovingInsideKeepsTheDelayAndEnteringAgainStartsANewOne)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    MoveTo(110, 310);
    After(500);
    MoveTo(140, 340);
    After(501);
    EXPECT_FALSE(Hidden(*tip));

    MoveTo(500, 500);
    MoveTo(110, 310);
    After(600);
    EXPECT_TRUE(Hidden(*tip));
    After(401);
    EXPECT_FALSE(Hidden(*tip));
}

TEST_F(ToolTip, ThePanelOpensAwayFromTheRightAndTopEdgesMirrored)
{
    struct SCase
    {
        const char* m_Name;
        float m_X, m_Y;         // the target's top-left; its centre is 25 further
        CVector2 m_Position;    // the panel's top-left
        CVector2 m_Text;        // "text_container"
        CMatrix3 m_Mirror;      // the background image's transform
    };
    const SCase cases[] = {
        {"up and right", 100, 300, {125 - 10, 325 - 40}, {0, 0}, CMatrix3()},
        {"at the right edge", 960, 300, {985 - 90, 325 - 40}, {7, 0}, CMatrix3(-1, 0, 0, 0, 1, 0, 100, 0, 1)},
        {"at the top edge", 100, 0, {125 - 10, 25 - 10}, {0, 9}, CMatrix3(1, 0, 0, 0, -1, 0, 0, 50, 1)},
    };
    for (const SCase& c : cases)
    {
        const TipPtr tip = AttachAt(c.m_X, c.m_Y);
        MoveTo(static_cast<int>(c.m_X) + 5, static_cast<int>(c.m_Y) + 5);
        EXPECT_EQ(tip->GetPosition(), c.m_Position) << c.m_Name;
        EXPECT_EQ(tip->FindChild(vx::IdString("text_container"), false)->GetPosition(), c.m_Text) << c.m_Name;
        const auto* back = dynamic_cast<vx::gui::CImageWidget*>(tip->FindChild(vx::IdString("tool_back"), true).Get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetImage().m_Transform, c.m_Mirror) << c.m_Name;
        m_Parent->RemoveAllChildren();
    }
}

TEST_F(ToolTip, AReleaseOverTheTargetHidesItAndAClickOnTheTipIsSwallowed)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    MoveTo(120, 320);
    After(1001);
    ASSERT_FALSE(Hidden(*tip));
    m_Parent->OnMouseUp({105, 345}, 0, 0, false); // over the target, beside the panel
    EXPECT_TRUE(Hidden(*tip));

    MoveTo(500, 500);
    MoveTo(120, 320);
    After(1001);
    ASSERT_FALSE(Hidden(*tip));
    EXPECT_TRUE(tip->OnMouseDown({5, 5}, 0, 0, false));
    EXPECT_TRUE(tip->OnMouseUp({5, 5}, 0, 0, false));
    EXPECT_TRUE(Hidden(*tip));
    EXPECT_FALSE(tip->OnMouseUp({5, 5}, 0, 0, false));
}

TEST_F(ToolTip, AShowFartherThanTheDeltaHidesAndArmsAgain)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    tip->ShowAt(200.0f, 300.0f);
    After(1001);
    ASSERT_FALSE(Hidden(*tip));
    tip->ShowAt(205.0f, 305.0f);
    EXPECT_FALSE(Hidden(*tip));
    tip->ShowAt(250.0f, 300.0f);
    EXPECT_TRUE(Hidden(*tip));
    EXPECT_TRUE(tip->m_PendingShow);
    After(1001);
    EXPECT_FALSE(Hidden(*tip));
}

TEST_F(ToolTip, WithoutItsBackgroundATipOpensTheDefaultWay)
{
    vx::test::CLogCapture log;
    const TipPtr tip = AttachAt(960.0f, 0.0f, "bare");
    MoveTo(965, 5);
    EXPECT_EQ(log.CountAssertions("image"), 1u);
    After(1001);
    EXPECT_FALSE(Hidden(*tip));
}

TEST_F(ToolTip, TheWatcherLinksItsTargetWithoutHoldingIt)
{
    const TipPtr tip = AttachAt(100.0f, 300.0f);
    EXPECT_EQ(m_Target->GetRefCount(), 2u); // the test and the parent
    auto* watcher = dynamic_cast<CMouseMoveWatcherWidget*>(m_Target->m_Children.front().Get());
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->GetSize(), (CVector2{50.0f, 50.0f}));
    m_Target->SetFlags(CBaseWidget::FlagDetached);
    watcher->Update();
    EXPECT_EQ(watcher->m_Target, nullptr);
}

TEST_F(ToolTip, ForAnAreaOnlyItsOwnPointsCountAsInside)
{
    m_Target = CProbeWidget::Make(nullptr, "target", 100.0f, 300.0f, 50.0f);
    m_Parent->AddChild(m_Target);
    const vx::misc::CPtr<CMouseMoveWatcherWidget> watcher = new CMouseMoveWatcherWidget(m_Target.Get());
    int entered = 0;
    watcher->m_OnEnter = [&](const CBaseWidget::Point&) { ++entered; };
    watcher->m_HitTest = [](const CBaseWidget::Point& screen) { return screen.m_X < 110; };
    MoveTo(120, 320);
    EXPECT_EQ(entered, 0);
    MoveTo(105, 320);
    EXPECT_EQ(entered, 1);
}

TEST_F(ToolTip, AMapTipGrowsItsTiledBackgroundByItsInsetsForAWideText)
{
    const vx::misc::CPtr<CMapToolTipWidget> tip = new CMapToolTipWidget();
    const auto* back = dynamic_cast<vx::gui::CImageWidget*>(tip->FindChild(vx::IdString("tool_back"), true).Get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetImage().m_Flags & vx::graphics::CImage::FlagTiled);
    const float label = tip->FindChild(vx::IdString("title"), true)->GetSize().X;
    ASSERT_GT(label, 100.0f);
    tip->SetText(u"a name wider than the panel");
    EXPECT_EQ(back->GetSize(), (CVector2{label + 12.0f, 58.0f}));
    EXPECT_EQ(tip->FindChild(vx::IdString("text_container"), true)->GetSize(), (CVector2{label + 12.0f, 30.0f}));
}

TEST_F(ToolTip, ASimpleTipShowsItsTextAndMissingPartsAreReported)
{
    vx::test::CLogCapture log;
    const vx::misc::CPtr<CSimpleToolTipWidget> tip = new CSimpleToolTipWidget();
    tip->SetText(u"hello");
    const auto* label = dynamic_cast<vx::gui::CLabelWidget*>(tip->FindChild(vx::IdString("text"), true).Get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"hello");
    const vx::misc::CPtr<CSimpleToolTipWidget> bare = new CSimpleToolTipWidget(vx::IdString("bare"));
    bare->SetText(u"lost");
    EXPECT_EQ(log.CountAssertions("widget"), 1u);
}

class HouseToolTip : public ToolTip
{
protected:
    HouseToolTip()
    {
        m_Bakery.m_Name = "Bakery";
        m_Bakery.m_ImageBase = "bakery";
        m_Bakery.m_ProductImage = vx::IdString("bread");
        m_Bakery.m_RawMaterials = {vx::IdString("grain"), vx::IdString("milk")};
        m_Tip->m_Item = &m_Bakery;
    }

    template <typename T> T& Part(const char* name) const
    {
        T* part = dynamic_cast<T*>(m_Tip->FindChild(vx::IdString(name), true).Get());
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    bool Shown(const char* name) const { return !(Part<vx::gui::CWidget>(name).m_Flags & CBaseWidget::FlagHidden); }
    vx::graphics::CTexture* Texture(const char* id) { return m_Rendering.Factory().GetTexture(vx::IdString(id)); }
    vx::graphics::CTexture* Shows(const char* name) const { return Part<vx::gui::CImageWidget>(name).GetImage().m_Texture; }

    CShopItemHouse m_Bakery;
    CHouse m_House;
    vx::misc::CPtr<CHouseToolTipWidget> m_Tip = new CHouseToolTipWidget();
};

TEST_F(HouseToolTip, TwoRawMaterialsShowInTheOuterSlotsWithOneCount)
{
    m_Tip->SetHouse();
    EXPECT_FALSE(Shown("raw_product_0"));
    EXPECT_TRUE(Shown("raw_product_1"));
    EXPECT_TRUE(Shown("raw_product_2"));
    EXPECT_FALSE(Shown("raw_count_0"));
    EXPECT_TRUE(Shown("raw_count_1"));
    EXPECT_EQ(Shows("raw_product_1"), Texture("grain"));
    EXPECT_EQ(Shows("raw_product_2"), Texture("milk"));
    EXPECT_EQ(Shows("release_product"), Texture("bread"));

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
    const SCase cases[] = {
        {true, 0, u"1 x", "bakery_01", 0}, {true, 2, u"2 x", "bakery_03", 0}, {true, 10, u"10 x", "bakery_10", 1},
        {false, 1, u"1 x", "bakery_02", 0},
    };
    for (const SCase& c : cases)
    {
        vx::test::CLogCapture log;
        m_House.m_UpgradeLevel = c.m_Level;
        m_Bakery.m_Upgrade = c.m_Level;
        m_Tip->m_House = c.m_InLevel ? &m_House : nullptr;
        m_Tip->SetHouse();
        for (const char* label : {"release_count", "raw_count_0", "raw_count_1"})
            EXPECT_EQ(Part<vx::gui::CLabelWidget>(label).GetText(), c.m_Count) << label << " " << c.m_Level;
        EXPECT_EQ(Shows("house_image"), Texture(c.m_Image)) << c.m_Image;
        EXPECT_EQ(log.CountAssertions("index >= 0 && index <= last"), c.m_Assertions) << c.m_Level;
    }
}

TEST_F(HouseToolTip, AServiceTipShowsTheImageOfTheCurrentUpgrade)
{
    const vx::misc::CPtr<CServiceToolTipWidget> tip = new CServiceToolTipWidget();
    tip->SetText(&m_Bakery);
    auto* image = dynamic_cast<vx::gui::CImageWidget*>(tip->FindChild(vx::IdString("service_image"), true).Get());
    ASSERT_NE(image, nullptr);
    tip->ShowAt(100.0f, 300.0f);
    EXPECT_EQ(image->GetImage().m_Texture, Texture("bakery_01"));
    m_Bakery.m_Upgrade = 1;
    tip->ShowAt(100.0f, 300.0f);
    EXPECT_EQ(image->GetImage().m_Texture, Texture("bakery_02"));
}

} // namespace
} // namespace game::test
