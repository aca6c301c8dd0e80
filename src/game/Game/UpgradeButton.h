#pragma once

namespace qe
{
class CSceneObject;
}

namespace game
{

// The in-scene button that buys the next upgrade of a building or service.
class IUpgradeButton
{
public:
    virtual ~IUpgradeButton() = default;

    // Shows the cost of the next upgrade.
    virtual void UpdateCostLabel() = 0;
    // The button in the scene, to show or hide it.
    virtual qe::CSceneObject& GetSceneObject() = 0;
};

} // namespace game
