/*
 * Shows one shop entry, either an upgradeable item or the token offer, and handles the press of
 * its buy button. LoadFromXml builds the entry from a shared template and finds its item by type
 * and id; Bind then looks up the child widgets, and Refresh does nothing until all four are found.
 * A press goes through OnEvent to BuyItem or BuyToken, which change the shop and refresh this
 * entry, after which the shop window is synced. The item pointer is borrowed from the current
 * shop.
 */
#include "Shop/ShopWidget.h"

#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Game/levels/LevelInfo.h"
#include "Misc/GameTexts.h"
#include "Shop/Currency.h"
#include "Shop/Shop.h"
#include "Shop/ShopHooks.h"
#include "Shop/ShopItem.h"
#include "Shop/ShopItemHouse.h"
#include "Shop/ShopWindow.h"
#include "Shop/ShopWindowHooks.h"

#include "vx/core/SettingsGroup.h"
#include "vx/core/SettingsKey.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/GuiHost.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

namespace game
{
namespace
{

using vx::gui::CBaseWidget;

const vx::IdString s_IdKey("id");
const vx::IdString s_XKey("x");
const vx::IdString s_YKey("y");
const vx::IdString s_DisabledKey("disabled");
const vx::IdString s_HiddenKey("hidden");
const vx::IdString s_AbsPosKey("abs_pos");
const vx::IdString s_TextureKey("texture");
const vx::IdString s_TypeKey("type");
const vx::IdString s_TypeValueKey("type_val");
const vx::IdString s_TextureId("texture");
const vx::IdString s_UpgradeId("upgrade");
const vx::IdString s_CaptionId("caption");
const vx::IdString s_ArrowId("arrow");
const vx::IdString s_LockId("texture_lock");
constexpr std::string_view s_House = "house";
constexpr std::string_view s_Animals = "animals";
constexpr std::string_view s_Service = "service";
constexpr std::string_view s_Token = "token";
// Showing a part clears both flags together, so a part that was locked becomes usable again as
// well as visible.
constexpr uint32_t s_HiddenAndDisabled = CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled;
int32_t CurrentStars()
{
    const CShop* const shop = CurrentShop();
    return shop ? shop->GetMoney().GetStars() : 0;
}

// The entry's child of that id as a T; null, after an assertion naming the member, when missing or of
// another kind.
template <typename T>
T* FindEntryPart(const CShopWidget& entry, const vx::IdString& id, const char16_t* member)
{
    // The cast also turns a missing child into null, so one assertion covers both cases.
    T* const part = dynamic_cast<T*>(entry.FindChild(id, true).Get());
    VX_ASSERT_MSG(part, member);
    return part;
}

// An entry without the part is skipped silently, unlike in FindEntryPart, so the lock picture is
// optional.
void SetPartHidden(const CShopWidget& entry, const vx::IdString& id, bool hidden)
{
    if (const vx::misc::CPtr<vx::gui::CWidget> part = entry.FindChild(id, true))
    {
        if (hidden)
            part->SetFlags(CBaseWidget::FlagHidden);
        else
            part->ClearFlags(s_HiddenAndDisabled);
    }
}

void SetPrice(vx::gui::CButtonWidget& button, int32_t stars)
{
    if (const vx::misc::CPtr<vx::gui::CLabelWidget>& label = button.GetLabel())
        label->SetText(ToWString(stars));
}

// Whether level n wants the house at a higher upgrade than the item has; false when the level is not open.
bool IsWantedHigher(int levelNumber, const CShopItemHouse& item)
{
    // The comparison is strict: for an item at level 1 a criterion of 2 on its house type counts,
    // a criterion of 1 is already met.
    const SShopHooks& hooks = ShopHooks();
    const CLevelInfo* const level = hooks.m_OpenLevel ? hooks.m_OpenLevel(levelNumber) : nullptr;
    if (!level)
        return false;
    for (const CLevelInfo::SCriterion& criterion : level->GetAccessibility())
        if (criterion.m_CritId == item.GetType() && criterion.m_Value > item.m_UpgradeLevel)
            return true;
    return false;
}

// Gives the differently typed lists one common form. The pointers are borrowed and hold only until
// the catalogue is loaded again.
template <typename Item> std::vector<CShopItem*> Pointers(const std::vector<std::unique_ptr<Item>>& items)
{
    std::vector<CShopItem*> out;
    out.reserve(items.size());
    for (const std::unique_ptr<Item>& item : items)
        out.push_back(item.get());
    return out;
}

} // namespace

const vx::IdString CShopWidget::TemplateId("shop_widget");

// Runs twice for one entry: the outer call starts the template load, which calls this method again
// for the template's own element, and then lays the entry's attributes over the result.
void CShopWidget::LoadFromXml(const vx::core::CSettingsGroup& group,
                              const vx::core::CSettingsGroup& templates)
{
    // The template comes back here through LoadFromTemplate.
    if (m_LoadingTemplate)
    {
        vx::gui::CWidget::LoadFromXml(group, templates);
        return;
    }
    // Set around the call only; without it the nested call would start the template load again and
    // never end.
    m_LoadingTemplate = true;
    const bool loaded = LoadFromTemplate(TemplateId);
    m_LoadingTemplate = false;
    if (!loaded)
    {
        VX_LOG("game", vx::misc::LogError, "The shop entry's template '%s' is missing", TemplateId.CStr());
        // Without the template the entry is read as a plain widget from its own element, and the
        // type and item are still resolved below.
        vx::gui::CWidget::LoadFromXml(group, templates);
    }
    else
    {
        // The element's own place and name over the template's.
        const vx::IdString id = group.GetAttributeId(s_IdKey);
        // An entry without an id keeps the one from the template.
        if (!id.IsEmpty())
            m_Id = vx::core::InternKey(id);
        group.ReadFloat(s_XKey, m_Position.X);
        group.ReadFloat(s_YKey, m_Position.Y);
        // Copied after the overrides, so the base position matches the entry's place and not the
        // template's.
        m_BasePosition = m_Position;
        if (m_LayoutBox)
            group.ReadBool(s_AbsPosKey, m_LayoutBox->m_AbsPos);
        if (group.GetBool(s_DisabledKey))
            SetFlags(FlagDisabled);
        if (group.GetBool(s_HiddenKey))
            SetFlags(FlagHidden);
    }
    group.ReadString(s_TextureKey, m_Texture);
    group.ReadString(s_TypeKey, m_Type);
    group.ReadString(s_TypeValueKey, m_TypeValue);
    // Cleared first, so that loading again cannot keep an item from an earlier lookup.
    m_ShopItem = nullptr;
    if (IsToken())
        return;
    for (CShopItem* const item : GetItemsOfType(m_Type))
        if (item->GetId() == m_TypeValue)
        {
            m_ShopItem = item;
            break;
        }
    // The entry stays usable without an item: RefreshItem then shows it locked, and a press does
    // nothing.
    if (!m_ShopItem)
        VX_LOG("game", vx::misc::LogWarning, "Shop entry '%s': no %s item '%s'", GetId().Text().data(),
               m_Type.c_str(), m_TypeValue.c_str());
}

// Returns an empty list both without a current shop and for an unknown type; only the latter
// asserts. "token" is not a type here, which is why LoadFromXml leaves before asking.
std::vector<CShopItem*> CShopWidget::GetItemsOfType(std::string_view type)
{
    CShop* const shop = CurrentShop();
    if (type == s_House)
        return shop ? Pointers(shop->GetHouses()) : std::vector<CShopItem*>();
    if (type == s_Animals)
        return shop ? Pointers(shop->GetAnimals()) : std::vector<CShopItem*>();
    if (type == s_Service)
        return shop ? Pointers(shop->GetServices()) : std::vector<CShopItem*>();
    VX_ASSERT_MSG(0 && "UNKNOWN TYPE", u"0 && \"UNKNOWN TYPE\"");
    return {};
}

bool CShopWidget::IsToken() const
{
    return m_Type == s_Token;
}

bool CShopWidget::Bind()
{
    // All four lookups run before the result is formed, so every missing part is reported in one
    // go.
    m_Image = FindEntryPart<vx::gui::CImageWidget>(*this, s_TextureId, u"m_Image");
    m_UpgradeButton = FindEntryPart<vx::gui::CButtonWidget>(*this, s_UpgradeId, u"m_UpgradeButton");
    m_Caption = FindEntryPart<vx::gui::CLabelWidget>(*this, s_CaptionId, u"m_Caption");
    m_Arrow = FindEntryPart<vx::gui::CImageWidget>(*this, s_ArrowId, u"m_Arrow");
    return m_Image && m_UpgradeButton && m_Caption && m_Arrow;
}

// Safe to call before Bind or after a failed one, since it returns while any part is null.
void CShopWidget::Refresh()
{
    if (!m_Image || !m_UpgradeButton || !m_Caption || !m_Arrow)
        return;
    if (IsToken())
        RefreshToken();
    else
        RefreshItem();
}

void CShopWidget::RefreshItem()
{
    if (!m_ShopItem)
    {
        ShowLocked();
        return;
    }
    // An earlier refresh may have locked the entry, so its flags are undone before anything else
    // is set.
    m_Image->ClearFlags(s_HiddenAndDisabled);
    m_Image->SetImage(m_ShopItem->GetImage());
    const int32_t price = m_ShopItem->GetUpgradeCost().GetStars();
    SetPrice(*m_UpgradeButton, price);
    // At the top level the price is 0, which anyone could afford, so the button is hidden instead
    // of judged by price.
    if (m_ShopItem->HasMaxUpgrade())
        m_UpgradeButton->SetFlags(s_HiddenAndDisabled);
    else
    {
        m_UpgradeButton->ClearFlags(s_HiddenAndDisabled);
        // Having exactly the price is enough: at 50, the button is disabled with 49 stars and
        // enabled with 50.
        m_UpgradeButton->SetDisabled(CurrentStars() < price);
    }
    m_Caption->SetText(vx::misc::AnsiToWide(m_ShopItem->m_Name));
    // The arrow starts hidden on every refresh and only the house branch below can bring it back.
    m_Arrow->SetFlags(CBaseWidget::FlagHidden);
    SetPartHidden(*this, s_LockId, true);

    if (m_Type != s_House)
        return;
    const auto* const house = dynamic_cast<const CShopItemHouse*>(m_ShopItem);
    VX_ASSERT_MSG(house, u"m_ShopItem");
    // A house in no open level is locked, which overrides the image and button state set above.
    // Otherwise the arrow appears when the entry's level asks for a higher upgrade than the player
    // has.
    if (house && IsHouseInOpenLevel(*house))
    {
        if (IsWantedHigher(m_LevelNumber, *house))
            m_Arrow->ClearFlags(s_HiddenAndDisabled);
    }
    else
        ShowLocked();
}

// Leaves the caption alone, so a locked house still shows its name, set just before by
// RefreshItem.
void CShopWidget::ShowLocked()
{
    m_UpgradeButton->SetFlags(s_HiddenAndDisabled);
    m_Image->SetFlags(s_HiddenAndDisabled);
    m_Arrow->SetFlags(s_HiddenAndDisabled);
    SetPartHidden(*this, s_LockId, false);
}

void CShopWidget::RefreshToken()
{
    const CShop* const shop = CurrentShop();
    if (!shop)
        return;
    const CShop::SToken& token = shop->GetToken();
    m_Image->ClearFlags(s_HiddenAndDisabled);
    m_Image->SetImage(vx::IdString(token.m_Image));
    // Called before the size is read, so the centring uses the size it leaves.
    m_Image->FitImage();
    const vx::core::CVector2& own = GetSize();
    const vx::core::CVector2& picture = m_Image->GetSize();
    // Centres the picture in the entry: a width of 200 with a picture of 120 gives x = 40.
    m_Image->SetPosition((own.X - picture.X) * 0.5f, (own.Y - picture.Y) * 0.5f);
    SetPrice(*m_UpgradeButton, token.m_Stars);
    m_Caption->SetText(vx::misc::AnsiToWide(token.m_Name));
    m_Arrow->SetFlags(CBaseWidget::FlagHidden);
    SetPartHidden(*this, s_LockId, true);
    m_UpgradeButton->ClearFlags(s_HiddenAndDisabled);
    // Two conditions must hold for the sale: enough stars, and at least TokenSaleLevels completed
    // levels.
    m_UpgradeButton->SetDisabled(shop->GetMoney().GetStars() < token.m_Stars ||
                                 CompleteLevels() < TokenSaleLevels);
}

void CShopWidget::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // Handles only a press of the child "upgrade"; every other event goes on to the base class.
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender ||
        sender->GetId().Text() != s_UpgradeId.Text())
    {
        vx::gui::CWidget::OnEvent(name, sender);
        return;
    }
    if (IsToken())
        BuyToken();
    else if (m_ShopItem)
        BuyItem();
    else
        return;

    // Reached after any handled press, even one that bought nothing, so the window is brought in
    // line with the purse either way.
    vx::gui::IGuiHost* const host = vx::gui::GetGuiHost();
    const vx::misc::CPtr<vx::gui::CWindow> window = host ? host->GetTopWindow() : nullptr;
    auto* const shopWindow = dynamic_cast<CShopWindow*>(window.Get());
    VX_ASSERT_MSG(shopWindow, u"dynamic_cast<CShopWindow *>(window)");
    if (shopWindow)
        shopWindow->Sync();
}

void CShopWidget::BuyItem()
{
    const CShop* const shop = CurrentShop();
    // Repeats the conditions of Upgrade, because Upgrade asserts when they fail and a press
    // without enough stars is no error here.
    if (shop && !m_ShopItem->HasMaxUpgrade() &&
        shop->GetMoney().GetStars() >= m_ShopItem->GetUpgradeCost().GetStars())
        m_ShopItem->Upgrade();
    // Raised for the press itself, whether or not a level was bought, and before the entry is
    // redrawn.
    CGameEvents::Instance().GetUiEvents().ShopUpgradePressed.Raise(m_Type);
    Refresh();
    // Refresh returns early when some other part is missing; this still hides the button at the
    // top level.
    if (m_UpgradeButton && m_ShopItem->HasMaxUpgrade())
        m_UpgradeButton->SetFlags(s_HiddenAndDisabled);
}

void CShopWidget::BuyToken()
{
    CShop* const shop = CurrentShop();
    if (!shop)
        return;
    // Copied out before the purse changes, so check and charge use the same number.
    const int32_t price = shop->GetToken().m_Stars;
    if (shop->GetMoney().GetStars() >= price)
    {
        // A negative amount lowers the stars without the earned-stars hook. Tokens come second
        // because AddTokens raises MoneyChanged, and listeners should see both changes: 120 stars
        // at a price of 100 become 20 stars and one more token.
        shop->GetMoney().AddStars(-price);
        shop->GetMoney().AddTokens(1);
    }
    Refresh();
}

} // namespace game
