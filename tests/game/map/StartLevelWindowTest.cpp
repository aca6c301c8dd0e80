#include "map/StartLevelWindow.h"

#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Shop/ShopWindow.h"
#include "map/AmenityIcon.h"
#include "map/ItemAboutWidget.h"

#include "../Shop/ShopScreenFixture.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

constexpr int32_t Mill = 0; // level 5 wants it at upgrade 1
constexpr int32_t PieShop = 1;

// Levels whose criteria the tests choose, over our content's first five.
class StartLevelWindowTest : public CShopScreenFixture
{
protected:
    // Level n, opened by level 4, with only these criteria (house type, minimum level).
    void SetCriteria(int n, const std::vector<CLevelInfo::SCriterion>& criteria)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><level Name=\"" + std::to_string(n) +
                           "\" UnlockWith=\"4\"><Accessibility>";
        for (const CLevelInfo::SCriterion& criterion : criteria)
            text += "<criterion CritID=\"" + std::to_string(criterion.m_CritId) + "\" Value=\"" +
                    std::to_string(criterion.m_Value) + "\"/>";
        text += "</Accessibility></level>";
        vx::core::CSettings tree;
        ASSERT_TRUE(tree.LoadXmlText(text.data(), text.size(), vx::CPathString(u"levels")));
        m_Levels.Get(n).Load(*tree.FirstChild(), n);
    }
    vx::misc::CPtr<CStartLevelWindow> Open(int n)
    {
        const vx::misc::CPtr<CStartLevelWindow> window = CStartLevelWindow::OpenForLevel(*m_Map, n);
        EXPECT_NE(window, nullptr);
        m_Host.m_TopWindow = window;
        return window;
    }
    static CListBoxWidget& List(const CStartLevelWindow& window)
    {
        auto* const list =
            dynamic_cast<CListBoxWidget*>(window.FindChild(vx::IdString("houses_list"), true).Get());
        EXPECT_NE(list, nullptr);
        return *list;
    }
    static std::u16string Text(const CBaseWidget& root, std::string_view id)
    {
        auto* const label =
            dynamic_cast<vx::gui::CLabelWidget*>(root.FindChild(vx::IdString(id), true).Get());
        EXPECT_NE(label, nullptr) << id;
        return label ? label->GetText() : u"";
    }
    static CItemAboutWidget& Line(const CStartLevelWindow& window, size_t i)
    {
        return static_cast<CItemAboutWidget&>(*List(window).m_Items.at(i));
    }
};

// The small layout exactly when nothing the level wants is missing; a criterion whose house type the shop
// lacks is reported and gets no line.
TEST_F(StartLevelWindowTest, TheLayoutAndTheLinesFollowTheUnmetCriteria)
{
    const struct
    {
        const char* m_Case;
        std::vector<CLevelInfo::SCriterion> m_Criteria;
        int32_t m_MillLevel;
        const char* m_Layout;
        std::vector<int32_t> m_Lines;
        size_t m_HouseItemAsserts;
    } cases[] = {
        {"no criteria", {}, 0, "start_level_window_small", {}, 0},
        {"all met", {{Mill, 1}, {PieShop, 0}}, 1, "start_level_window_small", {}, 0},
        {"one unmet", {{Mill, 2}, {PieShop, 0}}, 1, "start_level_window", {Mill}, 0},
        {"two unmet", {{PieShop, 1}, {Mill, 1}}, 0, "start_level_window", {PieShop, Mill}, 0},
        {"no item", {{Mill, 1}, {42, 1}}, 0, "start_level_window", {Mill}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        SetCriteria(5, c.m_Criteria);
        House(Mill).m_UpgradeLevel = c.m_MillLevel;
        m_Log.Clear();
        const vx::misc::CPtr<CStartLevelWindow> window = Open(5);
        EXPECT_EQ(window->GetId().Text(), c.m_Layout);
        std::vector<int32_t> lines;
        for (const CListBoxWidget::ItemPtr& item : List(*window).m_Items)
            lines.push_back(static_cast<CItemAboutWidget&>(*item).GetHouseType());
        EXPECT_EQ(lines, c.m_Lines);
        EXPECT_EQ(m_Log.CountContaining("house_item"), c.m_HouseItemAsserts);
        m_Map->CloseModal();
    }
}

// The best time after string 824: "--:--" from 6000 seconds on, minutes and seconds below; the level's name
// is string 1010 with its number, 180 for a bonus level.
TEST_F(StartLevelWindowTest, TheLabelsShowTheLevelTheStarsAndTheBestTime)
{
    const struct
    {
        int32_t m_BestTime;
        const char16_t* m_Shown;
    } cases[] = {{6000, u"#824 --:--"}, {7200, u"#824 --:--"}, {75, u"#824 01:15"}, {5999, u"#824 99:59"}};
    Shop().GetMoney().SetStars(1234);
    for (const auto& c : cases)
    {
        CLevelState record = Profile().GetLevelInfo(3);
        record.m_BestTime = c.m_BestTime;
        Profile().SetLevelInfo(3, record);
        const vx::misc::CPtr<CStartLevelWindow> window = Open(3);
        EXPECT_EQ(Text(*window, "best_time"), c.m_Shown);
        EXPECT_EQ(Text(*window, "level_name"), u"#1010");
        EXPECT_EQ(Text(*window, "money"), u"1234");
        m_Map->CloseModal();
    }
}

// The roulette opens from five complete levels; below that its button is disabled with string 145 as its
// tip.
TEST_F(StartLevelWindowTest, TheRouletteButtonWaitsForFiveCompleteLevels)
{
    for (const int complete : {4, 5})
    {
        SCOPED_TRACE(complete);
        CompleteLevels(complete);
        const vx::misc::CPtr<CStartLevelWindow> window = Open(5);
        EXPECT_EQ(IsDisabledButton(*window, "open_roulette"), complete < 5);
        size_t tips = 0;
        for (const vx::misc::CPtr<vx::gui::CWidget>& child : window->m_Children)
            if (const auto* tip = dynamic_cast<const CSimpleToolTipWidget*>(child.Get()))
            {
                ++tips;
                EXPECT_EQ(Text(*tip, "text"), u"#145");
            }
        EXPECT_EQ(tips, complete < 5 ? 1u : 0u);
        m_Map->CloseModal();
    }
}

// One or two lines are centred in the list; three keep the list's own places.
TEST_F(StartLevelWindowTest, OneOrTwoLinesAreCentredThreeAreNot)
{
    SetCriteria(5, {{Mill, 1}, {PieShop, 1}, {Mill, 2}});
    for (const size_t count : {1u, 2u, 3u})
    {
        SCOPED_TRACE(count);
        std::vector<CLevelInfo::SCriterion> criteria = {{Mill, 1}, {PieShop, 1}, {Mill, 2}};
        criteria.resize(count);
        SetCriteria(5, criteria);
        const vx::misc::CPtr<CStartLevelWindow> window = Open(5);
        const CListBoxWidget& list = List(*window);
        ASSERT_EQ(list.m_Items.size(), count);
        const float w = list.m_Items[0]->GetSize().X;
        const float left = count <= 2 ? (list.GetSize().X - w * static_cast<float>(count)) / 2 : 0.0f;
        for (size_t i = 0; i < count; ++i)
            EXPECT_FLOAT_EQ(list.m_Items[i]->GetPosition().X, left + static_cast<float>(i) * w) << i;
        Frames(2);
        EXPECT_FLOAT_EQ(list.m_Items[0]->GetPosition().X, left);
        m_Map->CloseModal();
    }
}

// "play" with a wish unmet starts nothing; buying the missing upgrade in the line turns its arrow and
// button into the success picture, and "play" then starts the level through the map 10 ms after the
// window's hide effect.
TEST_F(StartLevelWindowTest, BuyingTheMissingUpgradeLetsPlayStartTheLevel)
{
    CompleteLevels(4);
    Shop().GetMoney().SetStars(House(Mill).GetUpgradeCost().GetStars());
    const vx::misc::CPtr<CStartLevelWindow> window = Open(5);
    CItemAboutWidget& line = Line(*window, 0);
    EXPECT_FALSE(line.IsRequirementMet());
    EXPECT_TRUE(IsShown(Part(line, "arrow")));
    EXPECT_TRUE(IsShown(Part(line, "upgrade")));
    EXPECT_FALSE(IsShown(Part(line, "success_upgrade")));
    EXPECT_FALSE(IsDisabledButton(line, "upgrade"));

    Press(*window, "play");
    Frames(60);
    EXPECT_TRUE(m_Map->m_Started.empty());
    EXPECT_EQ(m_Map->GetModal().Get(), window.Get());

    int housePresses = 0;
    CGameEvents::Instance().GetUiEvents().HouseUpgradePressed.Subscribe(&housePresses,
                                                                        [&] { ++housePresses; });
    const int syncs = m_Map->m_Syncs;
    Press(line, "upgrade");
    CGameEvents::Instance().GetUiEvents().HouseUpgradePressed.Unsubscribe(&housePresses);
    EXPECT_EQ(housePresses, 1);
    EXPECT_EQ(House(Mill).m_UpgradeLevel, 1);
    EXPECT_EQ(Shop().GetMoney().GetStars(), 0);
    EXPECT_GT(m_Map->m_Syncs, syncs);
    EXPECT_TRUE(line.IsRequirementMet());
    EXPECT_FALSE(IsShown(Part(line, "arrow")));
    EXPECT_FALSE(IsShown(Part(line, "upgrade")));
    EXPECT_TRUE(IsShown(Part(line, "success_upgrade")));
    EXPECT_EQ(Text(*window, "money"), u"0");

    Press(*window, "play");
    Press(*window, "play");
    Frames(120);
    EXPECT_EQ(m_Map->m_Started, (std::vector<std::pair<int, uint32_t>>{{5, 10u}}));
}

// A line whose price the stars do not reach keeps its arrow with a disabled button; a press buys nothing
// but is still heard.
TEST_F(StartLevelWindowTest, ALineShortOfStarsBuysNothing)
{
    Shop().GetMoney().SetStars(House(Mill).GetUpgradeCost().GetStars() - 1);
    const vx::misc::CPtr<CStartLevelWindow> window = Open(5);
    CItemAboutWidget& line = Line(*window, 0);
    EXPECT_TRUE(IsDisabledButton(line, "upgrade"));
    int housePresses = 0;
    CGameEvents::Instance().GetUiEvents().HouseUpgradePressed.Subscribe(&housePresses,
                                                                        [&] { ++housePresses; });
    Press(line, "upgrade");
    CGameEvents::Instance().GetUiEvents().HouseUpgradePressed.Unsubscribe(&housePresses);
    EXPECT_EQ(housePresses, 1);
    EXPECT_EQ(House(Mill).m_UpgradeLevel, 0);
    EXPECT_FALSE(line.IsRequirementMet());
}

// "shop" shows the shop for the window's level as its modal child, centred on it.
TEST_F(StartLevelWindowTest, TheShopOpensOverTheWindowForItsLevel)
{
    const vx::misc::CPtr<CStartLevelWindow> window = Open(5);
    Press(*window, "shop");
    auto* const shop = dynamic_cast<CShopWindow*>(window->GetModal().Get());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetLevelNumber(), 5);
    EXPECT_FLOAT_EQ(shop->GetPosition().X, (window->GetSize().X - shop->GetSize().X) / 2);
}

// A number outside 1 to 90 opens nothing.
TEST_F(StartLevelWindowTest, ALevelNumberOutOfRangeOpensNothing)
{
    for (const int n : {0, 91, -3})
    {
        EXPECT_EQ(CStartLevelWindow::OpenForLevel(*m_Map, n), nullptr) << n;
        EXPECT_EQ(m_Map->GetModal().Get(), nullptr);
    }
    EXPECT_EQ(m_Log.CountContaining("_num > 0 && _num <= LEVELS_COUNT"), 3u);
}

// The amenity icon anywhere below a widget takes the image; a disabled, hidden icon button is shown and
// usable again. Without an icon both give null.
TEST(AmenityIconTest, TheIconBelowTheWidgetTakesTheImageAndShows)
{
    const vx::misc::CPtr<vx::gui::CWidget> root = new vx::gui::CWidget();
    const vx::misc::CPtr<vx::gui::CWidget> box = new vx::gui::CWidget();
    root->AddChild(box);
    EXPECT_EQ(SetAmenityIconImage(*root, vx::IdString("pic")), nullptr);
    EXPECT_EQ(ShowAmenityIcon(*root), nullptr);

    const vx::misc::CPtr<vx::gui::CButtonWidget> button = new vx::gui::CButtonWidget();
    button->m_Id = vx::core::InternKey(vx::IdString("amenity_icon"));
    box->AddChild(button);
    button->SetDisabled(true);
    button->SetFlags(CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled);
    EXPECT_EQ(SetAmenityIconImage(*root, vx::IdString("pic")), nullptr); // not an image
    EXPECT_EQ(ShowAmenityIcon(*root), button.Get());
    EXPECT_NE(button->GetState(), vx::gui::CButtonWidget::StateDisabled);
    EXPECT_EQ(button->m_Flags & (CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled), 0u);

    const vx::misc::CPtr<vx::gui::CWidget> other = new vx::gui::CWidget();
    const vx::misc::CPtr<vx::gui::CImageWidget> image = new vx::gui::CImageWidget();
    image->m_Id = vx::core::InternKey(vx::IdString("amenity_icon"));
    image->SetFlags(CBaseWidget::FlagHidden);
    other->AddChild(image);
    EXPECT_EQ(SetAmenityIconImage(*other, vx::IdString("pic")), image.Get());
    EXPECT_EQ(ShowAmenityIcon(*other), image.Get());
    EXPECT_TRUE((image->m_Flags & CBaseWidget::FlagHidden) == 0);
}

} // namespace
} // namespace game::test
