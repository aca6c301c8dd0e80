#pragma once

#include "Common/UI/SceneButton.h"
#include "Game/UpgradeButton.h"

namespace game
{

// The in-scene button that buys the next upgrade of a building or service ("upgrade_button").
class CUpgradeButton : public CSceneButton, public IUpgradeButton
{
public:
    explicit CUpgradeButton(qe::CScene& scene);

    std::unique_ptr<qe::CSceneObject> Clone() const override;

    void UpdateCostLabel() override {}
    qe::CSceneObject& GetSceneObject() override { return *this; }
};

} // namespace game
