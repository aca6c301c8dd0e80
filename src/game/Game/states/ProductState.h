/*
 * Saves one product's identity, warning data, z value and parachute flag, with two nested points
 * for where it is and where its fall ends.
 */
#pragma once

#include "Game/states/FloatVectorState.h"

#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableValue.h"

namespace game
{

// One product; the fall end point only while it hangs on a parachute, else 0, 0.
class CProductState final : public gamestate::CSavableGameState
{
public:
    CProductState() : CSavableGameState(nullptr, vx::IdString()) {}

    gamestate::CSavable<vx::IdString> m_ProductId{this, "product_id"};
    gamestate::CSavable<int> m_ProductWarningTime{this, "product_warning_time"};
    gamestate::CSavable<float> m_ProductZ{this, "product_z"};
    gamestate::CSavable<bool> m_ProductWarning{this, "product_warning"};
    // Test this flag, not the end point, to learn whether the product is falling: 0, 0 could also
    // be a real point.
    gamestate::CSavable<bool> m_ParachuteDrop{this, "parachute_drop"};
    CFloatVectorState m_ProductCenterPos{this, "product_center_pos"};
    CFloatVectorState m_ProductFlyEndPos{this, "product_fly_end_pos"};
};

} // namespace game
