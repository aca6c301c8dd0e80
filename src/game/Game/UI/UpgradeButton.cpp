/*
 * Makes the scene button that sells an upgrade and keeps its look in step with the player's coins.
 * Create clones a prototype, ties it to its CUpgrade and runs Init, which reads the mode and fills
 * in the price; from then on Update compares the coins with the cost at each step. A click goes on
 * to CUpgrade::TryUpgrade. The button holds a plain pointer to the upgrade, so the upgrade must
 * outlive the button or have it removed first.
 */
#include "Game/UI/UpgradeButton.h"

#include "Game/LevelView.h"
#include "Game/SceneLookup.h"
#include "Game/Upgrade.h"
#include "Misc/GameConstants.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/misc/Assert.h"
#include "vx/sound/BaseAudioManager.h"

#include <string>

namespace game
{
namespace
{

const vx::IdString s_ConfigGroup("config");
const vx::IdString s_PrototypeKey("prototype_id");
const vx::IdString s_AvailableKey("available");
const vx::IdString s_LabelChild("label");
const vx::IdString s_IconId("upgrade_icon");

} // namespace

const vx::core::CColor CUpgradeButton::AffordableColor(255, 255, 255, 255);
const vx::core::CColor CUpgradeButton::TooExpensiveColor(250, 33, 33, 255);

CUpgradeButton::CUpgradeButton(qe::CScene& scene) : CSceneButton(scene) {}

// The icon is looked up among the copy's own children; the other button's pointer would lead to
// the other button's picture.
CUpgradeButton::CUpgradeButton(const CUpgradeButton& other)
    : CSceneButton(other), IUpgradeButton(), m_Upgrade(other.m_Upgrade), m_ColorState(other.m_ColorState),
      m_Available(other.m_Available), m_UpgradeIcon(dynamic_cast<qe::CImageObject*>(FindChild(s_IconId)))
{
}

std::unique_ptr<qe::CSceneObject> CUpgradeButton::Clone() const
{
    return std::make_unique<CUpgradeButton>(*this);
}

IUpgradeButton* CUpgradeButton::Make(qe::CScene& scene, CUpgrade& upgrade)
{
    return Create(scene, upgrade);
}

CUpgradeButton* CUpgradeButton::Create(qe::CScene& scene, CUpgrade& upgrade)
{
    const vx::core::CSettingsGroup* const config =
        vx::fs::CApplicationInfo::Instance().GetSettings().FindChild(s_ConfigGroup, false);
    const vx::IdString name = upgrade.GetUpgradeButtonName();
    const vx::core::CSettingsGroup* const tag = config ? config->FindChild(name, false) : nullptr;
    VX_ASSERT_MSG(tag, u"tag");
    if (!tag)
        return nullptr;
    const std::string& prototype = tag->GetAttribute(s_PrototypeKey);
    // Without a "prototype_id" the element's own name doubles as the prototype's id.
    CUpgradeButton* const button = AddClone<CUpgradeButton>(scene, prototype.empty() ? name : vx::IdString(prototype));
    if (!button)
        return nullptr;
    // The scene keeps its prototypes hidden; a button made from one shows.
    button->m_Flags &= static_cast<uint16_t>(~FlagHidden);
    // The upgrade must be set before Init, because UpdateCostLabel returns at once without one and
    // the price would stay unwritten.
    button->m_Upgrade = &upgrade;
    button->Init(*tag);
    return button;
}

void CUpgradeButton::Init(const vx::core::CSettingsGroup& element)
{
    CSceneButton::Init(element);
    m_Available = element.GetAttribute(s_AvailableKey) == "true";
    m_UpgradeIcon = dynamic_cast<qe::CImageObject*>(FindChild(s_IconId));
    if (element.FindChild(s_LabelChild, false))
        UpdateCostLabel();
}

void CUpgradeButton::UpdateCostLabel()
{
    if (!m_Upgrade)
        return;
    const std::string cost = std::to_string(m_Upgrade->GetUpgradeCost());
    m_Label.m_Text.assign(cost.begin(), cost.end());
    m_Label.Measure();
}

void CUpgradeButton::SetDisabled(bool disabled)
{
    m_Disabled = disabled;
    if (disabled)
        m_Flags |= FlagDisabled;
    else
        m_Flags &= static_cast<uint16_t>(~FlagDisabled);
}

void CUpgradeButton::Update()
{
    CSceneButton::Update();
    const CLevelView* const view = CLevelView::Instance();
    if (!m_Upgrade || !view)
        return;
    const int coins = view->GetCoinsCount();
    const int cost = m_Upgrade->GetUpgradeCost();
    // Here m_Disabled serves as the memory of the last comparison, so the label changes only on a
    // crossing: at cost 100, a drop from 100 coins to 99 disables the button and a return to 100
    // enables it, even if other code had disabled it.
    if (!m_Available)
    {
        if (coins < cost && !m_Disabled)
        {
            m_Label.m_Color = TooExpensiveColor;
            SetDisabled(true);
        }
        else if (coins >= cost && m_Disabled)
        {
            m_Label.m_Color = AffordableColor;
            SetDisabled(false);
        }
        return;
    }
    if (!m_Upgrade->IsUpgradeUnlocked())
        return;
    if (coins < cost)
    {
        // While m_ColorState is None, the first pass sets a colour whichever way the comparison
        // goes.
        if (m_ColorState != EColor::TooExpensive)
        {
            m_Label.m_Color = TooExpensiveColor;
            m_ColorState = EColor::TooExpensive;
        }
    }
    else if (m_ColorState != EColor::Affordable)
    {
        m_Label.m_Color = AffordableColor;
        m_ColorState = EColor::Affordable;
    }
}

bool CUpgradeButton::OnClick(const vx::core::CVector2& point)
{
    if (!CSceneButton::OnClick(point))
        return false;
    VX_ASSERT_MSG(m_Upgrade, u"m_Upgrade");
    if (!m_Upgrade)
        return false;
    if (!m_Available && g_AudioManager)
        g_AudioManager->PlaySound(CGameConstants::Instance().m_ActionUpgradeSound, -2.0f, -2.0f, -2, -2, -2.0f);
    m_Upgrade->TryUpgrade();
    return true;
}

} // namespace game
