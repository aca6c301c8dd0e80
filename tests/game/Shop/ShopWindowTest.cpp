#include "Shop/ShopWindow.h"

#include "Common/UI/LayoutWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Misc/GameTexts.h"
#include "Shop/ShopWidget.h"

#include "ShopScreenFixture.h"

#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <deque>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

class ShopWindowTest : public CShopScreenFixture
{
protected:
    ShopWindowTest()
    {
        CGameEvents::Instance().GetUiEvents().ShopUpgradePressed.Subscribe(
            this, [this](const std::string& type) { m_Pressed.push_back(type); });
    }
    ~ShopWindowTest() override { CGameEvents::Instance().GetUiEvents().ShopUpgradePressed.Unsubscribe(this); }

    vx::misc::CPtr<CShopWindow> Open(int level)
    {
        const vx::misc::CPtr<CShopWindow> window = CShopWindow::Show(*m_Map, level);
        m_Host.m_TopWindow = window;
        return window;
    }
    static CShopWidget& Entry(const CShopWindow& window, std::string_view id)
    {
        for (CShopWidget* const entry : window.GetEntries())
            if (entry->GetId().Text() == id)
                return *entry;
        ADD_FAILURE() << "no entry " << id;
        return *window.GetEntries().front();
    }
    static std::u16string Text(const CBaseWidget& root, std::string_view id)
    {
        auto* const label =
            dynamic_cast<vx::gui::CLabelWidget*>(root.FindChild(vx::IdString(id), true).Get());
        EXPECT_NE(label, nullptr) << id;
        return label ? label->GetText() : u"";
    }
    // Whether the entry shows the lock in place of its picture and button.
    static bool IsLocked(const CShopWidget& entry)
    {
        return IsShown(Part(entry, "texture_lock")) && !IsShown(Part(entry, "texture")) &&
               !IsShown(Part(entry, "upgrade"));
    }
    // The tool tips attached in the window, by kind.
    template <typename T> static std::vector<T*> Tips(const CShopWindow& window)
    {
        std::vector<T*> tips;
        for (const vx::misc::CPtr<vx::gui::CWidget>& child : window.m_Children)
            if (auto* const tip = dynamic_cast<T*>(child.Get()))
                tips.push_back(tip);
        return tips;
    }

    std::vector<std::string> m_Pressed;
};

// With four levels complete the shop opened for level 5 shows the arrow on the mill it wants better, not
// on the pie shop; with none complete no open level uses a workshop, so both show the lock whatever their
// level.
TEST_F(ShopWindowTest, WorkshopsShowTheNextLevelsWishesOrTheLock)
{
    CompleteLevels(4);
    {
        const vx::misc::CPtr<CShopWindow> window = Open(5);
        EXPECT_TRUE(IsShown(Part(Entry(*window, "mill"), "arrow")));
        EXPECT_FALSE(IsShown(Part(Entry(*window, "pie_shop"), "arrow")));
        EXPECT_FALSE(IsLocked(Entry(*window, "mill")));
        EXPECT_FALSE(IsLocked(Entry(*window, "pie_shop")));
        m_Map->CloseModal();
    }
    House(0).m_UpgradeLevel = 1;
    {
        const vx::misc::CPtr<CShopWindow> window = Open(5);
        EXPECT_FALSE(IsShown(Part(Entry(*window, "mill"), "arrow")));
        m_Map->CloseModal();
    }
    CompleteLevels(0);
    House(0).m_UpgradeLevel = 2;
    const vx::misc::CPtr<CShopWindow> window = Open(1);
    EXPECT_TRUE(IsLocked(Entry(*window, "mill")));
    EXPECT_TRUE(IsLocked(Entry(*window, "pie_shop")));
    EXPECT_FALSE(IsLocked(Entry(*window, "cat")));
}

// Below five complete levels the token is not sold, even with the stars for it, and its tip says so
// (string 150); from five on it is bought at exactly its price, and the labels change at once.
TEST_F(ShopWindowTest, TheTokenIsSoldFromFiveCompleteLevelsAtItsPrice)
{
    const int32_t price = Shop().GetToken().m_Stars;
    ASSERT_GT(price, 0);
    Shop().GetMoney().SetStars(price);
    CompleteLevels(4);
    {
        const vx::misc::CPtr<CShopWindow> window = Open(5);
        EXPECT_TRUE(IsDisabledButton(Entry(*window, "token"), "upgrade"));
        const std::vector<CSimpleToolTipWidget*> tips = Tips<CSimpleToolTipWidget>(*window);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(Text(*tips[0], "text"), u"#150");
        m_Map->CloseModal();
    }
    CompleteLevels(5);
    const vx::misc::CPtr<CShopWindow> window = Open(6);
    EXPECT_TRUE(Tips<CSimpleToolTipWidget>(*window).empty());
    CShopWidget& token = Entry(*window, "token");
    EXPECT_FALSE(IsDisabledButton(token, "upgrade"));
    const int32_t tokens = Shop().GetMoney().GetTokens();
    Press(token, "upgrade");
    EXPECT_EQ(Shop().GetMoney().GetStars(), 0);
    EXPECT_EQ(Shop().GetMoney().GetTokens(), tokens + 1);
    EXPECT_EQ(Text(*window, "money"), u"0");
    EXPECT_EQ(Text(*window, "tokens"), ToWString(tokens + 1));
    EXPECT_TRUE(IsDisabledButton(token, "upgrade"));
}

// A press buys the next upgrade when the stars reach its price; ShopUpgradePressed comes with the entry's
// type either way; the last upgrade hides the button.
TEST_F(ShopWindowTest, PressesBuyUpgradesUntilTheLastHidesTheButton)
{
    CompleteLevels(5);
    const vx::misc::CPtr<CShopWindow> window = Open(6);
    CShopWidget& cat = Entry(*window, "cat");
    CShopItem& item = *cat.GetShopItem();
    Press(cat, "upgrade");
    EXPECT_EQ(item.m_UpgradeLevel, 0);
    EXPECT_EQ(m_Pressed, (std::vector<std::string>{"animals"}));

    item.m_UpgradeLevel = item.GetUpgradeCount() - 1;
    const int32_t price = item.GetUpgradeCost().GetStars();
    Shop().GetMoney().SetStars(price + 7);
    window->Sync();
    EXPECT_TRUE(IsShown(Part(cat, "upgrade")));
    auto& button = static_cast<vx::gui::CButtonWidget&>(Part(cat, "upgrade"));
    ASSERT_NE(button.GetLabel(), nullptr);
    EXPECT_EQ(button.GetLabel()->GetText(), ToWString(price));
    const int syncs = m_Map->m_Syncs;
    Press(cat, "upgrade");
    EXPECT_EQ(item.m_UpgradeLevel, item.GetUpgradeCount());
    EXPECT_EQ(Shop().GetMoney().GetStars(), 7);
    EXPECT_FALSE(IsShown(Part(cat, "upgrade")));
    EXPECT_EQ(Text(*window, "money"), u"7");
    EXPECT_EQ(m_Map->m_Syncs, syncs + 1);
    Press(Entry(*window, "car"), "upgrade");
    EXPECT_EQ(m_Pressed, (std::vector<std::string>{"animals", "animals", "service"}));
}

// "add" is hidden at debug level 0, does nothing at 1 and gives 50000 stars from 2 on.
TEST_F(ShopWindowTest, TheDevelopersAddFollowsTheDebugLevel)
{
    const struct
    {
        const char* m_Settings;
        bool m_Hidden;
        int32_t m_Stars;
    } cases[] = {
        {R"(<settings debug="0"/>)", true, 0},
        {R"(<settings debug="1"/>)", false, 0},
        {R"(<settings debug="2"/>)", false, 50000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Settings);
        m_Info.reset();
        m_Info.emplace(c.m_Settings);
        Shop().GetMoney().SetStars(0);
        const vx::misc::CPtr<CShopWindow> window = Open(1);
        EXPECT_EQ(!IsShown(Part(*window, "add")), c.m_Hidden);
        Press(*window, "add");
        EXPECT_EQ(Shop().GetMoney().GetStars(), c.m_Stars);
        EXPECT_EQ(Text(*window, "money"), ToWString(c.m_Stars));
        m_Map->CloseModal();
    }
}

// An entry whose "type_val" names no item of its group shows the lock and buys nothing.
TEST_F(ShopWindowTest, AnEntryNamingNoItemShowsTheLock)
{
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
        <shop_widget id="unicorn" type="animals" type_val="unicorn" x="12" y="34"/>)";
    vx::core::CSettings tree;
    ASSERT_TRUE(tree.LoadXmlText(text.data(), text.size(), vx::CPathString(u"gui")));
    const vx::misc::CPtr<CShopWidget> entry = new CShopWidget();
    entry->LoadFromXml(*tree.FirstChild(), *tree.FirstChild());
    EXPECT_EQ(entry->GetId().Text(), "unicorn");
    EXPECT_FLOAT_EQ(entry->GetPosition().X, 12.0f);
    EXPECT_EQ(entry->GetShopItem(), nullptr);
    EXPECT_EQ(m_Log.CountContaining("no animals item 'unicorn'"), 1u);
    ASSERT_TRUE(entry->Bind());
    entry->Refresh();
    EXPECT_TRUE(IsLocked(*entry));
    Press(*entry, "upgrade");
    EXPECT_TRUE(m_Pressed.empty());
}

// Awards that complete together pop up in turn: Sync shows the first and the rest wait for the updates
// after it has closed.
TEST_F(ShopWindowTest, TwoWaitingAwardsPopUpInTurn)
{
    std::deque<int> waiting = {1, 2};
    std::vector<int> shown;
    ShopWindowHooks().m_ShowNextAward = [&](CWindow& window)
    {
        if (waiting.empty())
            return false;
        shown.push_back(waiting.front());
        waiting.pop_front();
        window.ShowAwardMessage(new CLayoutWidget());
        return true;
    };
    const vx::misc::CPtr<CShopWindow> window = Open(1);
    EXPECT_EQ(shown, std::vector<int>{1});
    Frames(60);
    EXPECT_EQ(shown, std::vector<int>{1});
    ASSERT_NE(window->m_AwardMessage, nullptr);
    window->OnAwardMessageClosed(*window->m_AwardMessage);
    Frames(1);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    ASSERT_NE(window->m_AwardMessage, nullptr);
    window->OnAwardMessageClosed(*window->m_AwardMessage);
    Frames(5);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

// "close" tells the map and closes the window once its hide effect is over; a parent that is no game
// window, or a purchase while another window is on top, skips telling after its assertion.
TEST_F(ShopWindowTest, TheWindowTellsItsParentAndSkipsWhatIsMissing)
{
    const vx::misc::CPtr<CShopWindow> window = Open(1);
    const int syncs = m_Map->m_Syncs;
    Press(*window, "close");
    EXPECT_EQ(m_Map->m_Syncs, syncs + 1);
    Frames(120);
    EXPECT_EQ(m_Map->GetModal().Get(), nullptr);

    const vx::misc::CPtr<vx::gui::CWindow> plain = new vx::gui::CWindow();
    const vx::misc::CPtr<CShopWindow> orphan = CShopWindow::Show(*plain, 1);
    EXPECT_EQ(m_Log.CountContaining("\"dynamic_cast<CWindow *>(GetParentWindow())\", file \"src/game/Shop/"),
              1u);

    m_Host.m_TopWindow = m_Map;
    CompleteLevels(5);
    Shop().GetMoney().SetStars(Shop().GetToken().m_Stars);
    Press(Entry(*orphan, "token"), "upgrade");
    EXPECT_EQ(Shop().GetMoney().GetStars(), 0);
    EXPECT_EQ(m_Log.CountContaining("dynamic_cast<CShopWindow *>(window)"), 1u);
}

} // namespace
} // namespace game::test
