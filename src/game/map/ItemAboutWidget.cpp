/*
 * Shows one house's upgrade state for a level and lets the player buy the next upgrade. Create
 * loads the template, binds its parts and fills them through Refresh; the line keeps only the
 * house type and level number and looks up shop and item in the current profile at each use. A
 * press on the button may upgrade the item, then raises a UI event and notifies the windows,
 * without calling Refresh itself.
 */
#include "map/ItemAboutWidget.h"

#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Game/GameTypes.h"
#include "Misc/GameTexts.h"
#include "Shop/Currency.h"
#include "Shop/Shop.h"
#include "Shop/ShopItemHouse.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiHost.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/gui/Window.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <string>

namespace game
{
namespace
{

const vx::IdString s_CaptionId("caption");
const vx::IdString s_UpgradeId("upgrade");
const vx::IdString s_ArrowId("arrow");
const vx::IdString s_ImageId("image");
const vx::IdString s_SuccessId("success_upgrade");
constexpr std::string_view s_BigSuffix = "_big";
constexpr std::string_view s_Sync = "sync";
// Used together, so that a part out of sight is disabled as well.
constexpr uint32_t s_HiddenAndDisabled =
    vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled;

// The line's child of that id as a T; null, after an assertion naming the member, when missing or of
// another kind.
template <typename T>
T* FindLinePart(const CItemAboutWidget& line, const vx::IdString& id, const char16_t* member)
{
    // The cast of a null child is null too, so a missing part and one of the wrong kind end the
    // same way.
    T* const part = dynamic_cast<T*>(line.FindChild(id, true).Get());
    VX_ASSERT_MSG(part, member);
    return part;
}

CShop* ProfileShop()
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    return profile ? &profile->GetShop() : nullptr;
}

void SetShown(vx::gui::CWidget& widget, bool shown)
{
    if (shown)
        widget.ClearFlags(s_HiddenAndDisabled);
    else
        widget.SetFlags(s_HiddenAndDisabled);
}

} // namespace

const vx::IdString CItemAboutWidget::TemplateId("start_level_house_info");

vx::misc::CPtr<CItemAboutWidget> CItemAboutWidget::Create(int32_t houseType, int levelNumber)
{
    const vx::misc::CPtr<CItemAboutWidget> line = new CItemAboutWidget(houseType, levelNumber);
    // A failed load is only logged here; whether the line can be used is decided by Bind, which
    // needs every part.
    if (!line->LoadFromTemplate(TemplateId))
        VX_LOG("game", vx::misc::LogError, "The house line's template '%s' is missing", TemplateId.CStr());
    if (!line->Bind())
        return nullptr;
    line->Refresh();
    return line;
}

CItemAboutWidget::CItemAboutWidget(int32_t houseType, int levelNumber)
    : m_HouseType(houseType), m_LevelNumber(levelNumber)
{
}

bool CItemAboutWidget::Bind()
{
    // All parts are looked up before the result is formed, so each missing one gets its own
    // assertion instead of only the first.
    m_Caption = FindLinePart<vx::gui::CLabelWidget>(*this, s_CaptionId, u"m_Caption");
    m_UpgradeButton = FindLinePart<vx::gui::CButtonWidget>(*this, s_UpgradeId, u"m_UpgradeButton");
    m_Arrow = FindLinePart<vx::gui::CImageWidget>(*this, s_ArrowId, u"m_Arrow");
    m_Image = FindLinePart<vx::gui::CImageWidget>(*this, s_ImageId, u"m_Image");
    m_SuccessImage = FindLinePart<vx::gui::CImageWidget>(*this, s_SuccessId, u"m_SuccessImage");
    return m_Caption && m_UpgradeButton && m_Arrow && m_Image && m_SuccessImage;
}

CShopItemHouse* CItemAboutWidget::GetItem() const
{
    CShop* const shop = ProfileShop();
    return shop ? shop->GetHouseItem(m_HouseType) : nullptr;
}

bool CItemAboutWidget::IsRequirementMet() const
{
    CShop* const shop = ProfileShop();
    const CShopItemHouse* const item = GetItem();
    if (!shop || !item)
        return false;
    // Criteria that name another house are skipped, so a level that asks nothing of this one
    // counts as met. With a criterion of 2, an upgrade level of 1 fails and 2 passes.
    for (const CLevelInfo::SCriterion& criterion :
         CGameTypes::Instance().GetLevel(m_LevelNumber).GetAccessibility())
        if (shop->GetHouseItem(criterion.m_CritId) == item && item->m_UpgradeLevel < criterion.m_Value)
            return false;
    return true;
}

void CItemAboutWidget::Refresh()
{
    const CShop* const shop = ProfileShop();
    const CShopItemHouse* const item = GetItem();
    // The caption stands for all the parts: Create hands out only fully bound lines, while a line
    // that was merely constructed has none yet.
    if (!shop || !item || !m_Caption)
        return;
    m_Caption->SetText(vx::misc::AnsiToWide(item->m_Name));
    // The line uses the large variant of the item's picture: an image id "mill" becomes
    // "mill_big".
    std::string bigImage(item->GetImage().Text());
    bigImage += s_BigSuffix;
    m_Image->SetImage(vx::IdString(bigImage));
    m_Image->FitImage();

    // All three start hidden, so a repeated Refresh leaves nothing over from the previous state
    // and the branches below only have to show.
    SetShown(*m_Arrow, false);
    SetShown(*m_UpgradeButton, false);
    SetShown(*m_SuccessImage, false);
    const int32_t price = item->GetUpgradeCost().GetStars();
    if (const vx::misc::CPtr<vx::gui::CLabelWidget>& label = m_UpgradeButton->GetLabel())
        label->SetText(ToWString(price));

    // The button needs both an unmet requirement and an upgrade left to buy. An item at its
    // highest upgrade gets the success picture even if a criterion asks for more.
    if (!IsRequirementMet() && !item->HasMaxUpgrade())
    {
        SetShown(*m_UpgradeButton, true);
        m_Arrow->ClearFlags(vx::gui::CBaseWidget::FlagHidden);
        // Must follow SetShown, which clears the disabled flag. At a price of 5 the button is
        // disabled with 4 stars and enabled with 5.
        m_UpgradeButton->SetDisabled(shop->GetMoney().GetStars() < price);
    }
    else
        SetShown(*m_SuccessImage, true);
}

void CItemAboutWidget::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // Every other event, and a press from any other widget, goes on to the base class.
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender ||
        sender->GetId().Text() != s_UpgradeId.Text())
    {
        CWidget::OnEvent(name, sender);
        return;
    }
    CShop* const shop = ProfileShop();
    CShopItemHouse* const item = GetItem();
    // Price and limit are checked again at the press, since the stars may have changed after the
    // last Refresh set the button.
    if (shop && item && !item->HasMaxUpgrade() &&
        shop->GetMoney().GetStars() >= item->GetUpgradeCost().GetStars())
        item->Upgrade();
    // Raised for every press of the button, even when nothing was bought.
    CGameEvents::Instance().GetUiEvents().HouseUpgradePressed.Raise();

    vx::gui::IGuiHost* const host = vx::gui::GetGuiHost();
    // Walks from the top window through its parents, after the upgrade, so that handlers of "sync"
    // see the new level. Without a host the loop does not run.
    for (vx::gui::CWindow* window = host ? host->GetTopWindow().Get() : nullptr; window;
         window = window->GetParentWindow())
        window->OnEvent(s_Sync, nullptr);
}

} // namespace game
