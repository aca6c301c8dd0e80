/*
 * Builds the shop's window from its layout and keeps its labels, entries and parent in step with
 * the purse. Show creates the window, whose constructor already runs Setup, and only then hands it
 * to the parent. Sync is the common path for opening, a currency change and the add button: it
 * reads the shop through the hooks, refreshes the entries Setup collected, sends "sync" to the
 * window below and offers a waiting award. OnUpdate repeats that offer, so awards follow one
 * another without a new purchase.
 */
#include "Shop/ShopWindow.h"

#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Common/UI/Widget.h"
#include "Shop/Currency.h"
#include "Shop/ServiceToolTipWidget.h"
#include "Shop/Shop.h"
#include "Shop/ShopItemHouse.h"
#include "Shop/ShopWidget.h"
#include "Shop/ShopWindowHooks.h"

#include "vx/fs/ApplicationInfo.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"

namespace game
{
namespace
{

using vx::gui::CBaseWidget;

const vx::IdString s_BackId("back");
const vx::IdString s_ContainerId("container");
const vx::IdString s_MoneyId("money");
const vx::IdString s_TokensId("tokens");
const vx::IdString s_AddId("add");
const vx::IdString s_BigTipTemplate("simple_tool_tip_big");
constexpr std::string_view s_Close = "close";
constexpr std::string_view s_Add = "add";
constexpr std::string_view s_Sync = "sync";
constexpr std::string_view s_House = "house";
constexpr int32_t s_TokenLockedString = 150;
// The developer's "add" gives this many stars.
constexpr int32_t s_AddedStars = 50000;

int DebugLevel()
{
    return vx::fs::CApplicationInfo::Instance().GetDebug();
}

std::u16string GetString(int32_t id)
{
    return g_StringsFactory ? std::u16string(g_StringsFactory->GetString(id)) : std::u16string();
}

} // namespace

const vx::IdString CShopWindow::LayoutId("shop_window");

vx::misc::CPtr<CShopWindow> CShopWindow::Show(vx::gui::CWindow& parent, int levelNumber)
{
    const vx::misc::CPtr<CShopWindow> window = new CShopWindow(levelNumber);
    parent.ShowModal(window);
    CenterOver(*window, parent);
    return window;
}

void CShopWindow::CenterOver(vx::gui::CWindow& window, const vx::gui::CWindow& other)
{
    const vx::core::CVector2& outer = other.GetSize();
    const vx::core::CVector2& inner = window.GetSize();
    // Half of the spare space goes on each side: an 800 wide window over a 1024 wide one starts at
    // X 112. A larger window gets a negative position and overhangs evenly.
    window.SetPosition((outer.X - inner.X) * 0.5f, (outer.Y - inner.Y) * 0.5f);
}

CShopWindow::CShopWindow(int levelNumber) : m_LevelNumber(levelNumber)
{
    // The class is final, so this virtual call made during construction runs the Setup below.
    // There is no parent yet, so Setup must not depend on one.
    Setup();
}

void CShopWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The shop window's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();

    // The entries are plain pointers to children of the layout, so a reload must drop the old ones
    // before it collects the new ones.
    m_Entries.clear();
    auto* const back = dynamic_cast<vx::gui::CImageWidget*>(FindChild(s_BackId, true).Get());
    VX_ASSERT_MSG(back, u"GetImage(\"back\")");
    if (back)
        back->ClearFlags(FlagDisabled);
    const vx::misc::CPtr<vx::gui::CWidget> w = FindChild(s_ContainerId, true);
    VX_ASSERT_MSG(w, u"w");
    if (w)
    {
        w->ClearFlags(FlagDisabled);
        for (const vx::misc::CPtr<vx::gui::CWidget>& child : w->m_Children)
        {
            auto* const entry = dynamic_cast<CShopWidget*>(child.Get());
            // An entry with a missing part is kept out of the list, so Sync never refreshes it,
            // and it gets neither level number nor tool tip.
            if (!entry || !entry->Bind())
                continue;
            entry->SetLevelNumber(m_LevelNumber);
            m_Entries.push_back(entry);
            AttachToolTip(*entry);
        }
    }
    if (DebugLevel() == 0)
        if (const vx::misc::CPtr<vx::gui::CWidget> add = FindChild(s_AddId, true))
            add->SetFlags(FlagDisabled | FlagHidden);
    ArrangeWholeBox(*this);
}

void CShopWindow::AttachToolTip(CShopWidget& entry)
{
    vx::misc::CPtr<CTipWidget> tip;
    if (entry.IsToken())
    {
        // The choice is made once per Setup: with 4 complete levels the entry gets the tip, with 5
        // it gets none, and Sync does not look again.
        if (CompleteLevels() < TokenSaleLevels)
        {
            const vx::misc::CPtr<CSimpleToolTipWidget> simple = new CSimpleToolTipWidget(s_BigTipTemplate);
            simple->SetText(GetString(s_TokenLockedString));
            tip = simple;
        }
    }
    else if (CShopItem* const item = entry.GetShopItem())
    {
        if (entry.GetType() == s_House)
        {
            auto* const house = dynamic_cast<CShopItemHouse*>(item);
            const SShopWindowHooks& hooks = ShopWindowHooks();
            // Unless all three hold, the tip stays null and nothing is attached.
            if (house && hooks.m_HouseToolTip && IsHouseInOpenLevel(*house))
                tip = hooks.m_HouseToolTip(*house);
        }
        else
        {
            const vx::misc::CPtr<CServiceToolTipWidget> service = new CServiceToolTipWidget();
            service->SetText(item);
            tip = service;
        }
    }
    if (tip)
        tip->Attach(nullptr, &entry, nullptr, this);
}

void CShopWindow::Open()
{
    CWindow::Open();
    if (vx::gui::CWindow* const parent = GetParentWindow())
        parent->ClearFlags(FlagHidden);
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
    Sync();
}

void CShopWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    const std::string_view id = sender->GetId().Text();
    if (id == s_Close)
        Dismiss();
    else if (id == s_Add && DebugLevel() > 1)
    {
        if (CShop* const shop = CurrentShop())
            shop->GetMoney().AddStars(s_AddedStars);
        if (const SShopWindowHooks& hooks = ShopWindowHooks(); hooks.m_SaveAll)
            hooks.m_SaveAll();
        Sync();
    }
}

void CShopWindow::Sync()
{
    const CShop* const shop = CurrentShop();
    SetLabelNumber(s_MoneyId, shop ? shop->GetMoney().GetStars() : 0);
    SetLabelNumber(s_TokensId, shop ? shop->GetMoney().GetTokens() : 0);
    for (CShopWidget* const entry : m_Entries)
        entry->Refresh();
    TellParent();
    ShowNextAward();
    ArrangeWholeBox(*this);
}

void CShopWindow::TellParent()
{
    vx::gui::CWindow* const parent = GetParentWindow();
    VX_ASSERT_MSG(dynamic_cast<CWindow*>(parent), u"dynamic_cast<CWindow *>(GetParentWindow())");
    // The sender is null, so a receiver has to test it before use, as OnEvent here does.
    if (auto* const window = dynamic_cast<CWindow*>(parent))
        window->OnEvent(s_Sync, nullptr);
}

void CShopWindow::ShowNextAward()
{
    const SShopWindowHooks& hooks = ShopWindowHooks();
    // The hook is not called while a message is set, since each call takes one award off the
    // waiting list.
    if (!m_AwardMessage && hooks.m_ShowNextAward)
        hooks.m_ShowNextAward(*this);
}

void CShopWindow::OnUpdate()
{
    CWindow::OnUpdate();
    if (!GetModal())
        ShowNextAward();
}

void CShopWindow::Dismiss()
{
    // Goes out before the hide effect starts, while this window still has its parent.
    TellParent();
    CloseWithEffect(FinishedCallback());
}

} // namespace game
