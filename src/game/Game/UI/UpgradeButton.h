#pragma once

#include "Common/UI/SceneButton.h"
#include "Game/UpgradeButton.h"

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CUpgrade;

// The in-scene button that buys the next upgrade of a building or service ("upgrade_button"). In the normal
// mode it takes no clicks and turns red while the level's coins are below the cost; in the available mode
// ("available" is "true") it stays clickable and only its colour follows the coins, while the upgrade is
// unlocked.
class CUpgradeButton : public CSceneButton, public IUpgradeButton
{
public:
    static const vx::core::CColor AffordableColor;
    static const vx::core::CColor TooExpensiveColor;

    explicit CUpgradeButton(qe::CScene& scene);
    // The scene button's copy, with the upgrade, the mode and the colour state; the parts are found again.
    CUpgradeButton(const CUpgradeButton& other);

    // The button of the upgrade's "config" element (IUpgradeButton::Create), shown even when its prototype is
    // hidden.
    static CUpgradeButton* Create(qe::CScene& scene, CUpgrade& upgrade);
    static IUpgradeButton* Make(qe::CScene& scene, CUpgrade& upgrade);

    std::unique_ptr<qe::CSceneObject> Clone() const override;
    // The group's step, then the label's colour and the clickability by the coins.
    void Update() override;
    // An enabled button hit on its "button" part (anywhere without one) plays "action_upgrade" in the normal
    // mode and tries the upgrade.
    bool OnClick(const vx::core::CVector2& point) override;
    // The scene button's settings, the mode, the icon, and the cost when the element has a "label".
    void Init(const vx::core::CSettingsGroup& element) override;

    void UpdateCostLabel() override;
    void SetDisabled(bool disabled) override;
    bool IsDisabled() const override { return m_Disabled; }
    qe::CImageObject* GetUpgradeIcon() const override { return m_UpgradeIcon; }
    qe::CSceneObject& GetSceneObject() override { return *this; }

    CUpgrade* GetUpgrade() const { return m_Upgrade; }
    bool IsAvailableMode() const { return m_Available; }

protected:
    void Draw(vx::graphics::CRenderer& renderer) override { CSceneButton::Draw(renderer); }

private:
    enum class EColor
    {
        None,
        TooExpensive,
        Affordable,
    };

    CUpgrade* m_Upgrade = nullptr;
    EColor m_ColorState = EColor::None;
    bool m_Available = false;
    qe::CImageObject* m_UpgradeIcon = nullptr;
};

} // namespace game
