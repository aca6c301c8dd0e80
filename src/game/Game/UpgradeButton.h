#pragma once

namespace qe
{
class CImageObject;
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CUpgrade;

// The in-scene button that buys the next upgrade of a building or service. The level screen provides it and
// installs its maker at start-up; the scene owns every button made.
class IUpgradeButton
{
public:
    using Maker = IUpgradeButton* (*)(qe::CScene& scene, CUpgrade& upgrade);

    // The level screen's maker of buttons.
    static void Install(Maker maker);
    // A button for the upgrade, cloned from the prototype its "config" element names and added to the scene;
    // null, with a line, before a maker is installed or, after the assertion, without the element or the
    // prototype.
    static IUpgradeButton* Create(qe::CScene& scene, CUpgrade& upgrade);

    virtual ~IUpgradeButton() = default;

    // Shows the cost of the next upgrade.
    virtual void UpdateCostLabel() = 0;
    // A disabled button takes no clicks; the button's frame step may enable it again as the coins change.
    virtual void SetDisabled(bool disabled) = 0;
    virtual bool IsDisabled() const = 0;
    // The child "upgrade_icon" when it is a picture; null otherwise.
    virtual qe::CImageObject* GetUpgradeIcon() const = 0;
    // The button in the scene, to place, show, hide or remove it.
    virtual qe::CSceneObject& GetSceneObject() = 0;
};

} // namespace game
