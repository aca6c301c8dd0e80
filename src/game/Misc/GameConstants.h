#pragma once

#include "vx/misc/String.h"

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

// Tuning numbers of the level screen and the farm objects, from the group "constants" of the merged
// configuration "config", and the names of the sounds they play.
class CGameConstants
{
public:
    // Read from the application information's tree on first use.
    static const CGameConstants& Instance();

    // Reads the top group "config" of the tree. A missing group or required child is reported and keeps
    // the defaults; an absent attribute keeps its default.
    explicit CGameConstants(const vx::core::CSettingsGroup& settings);

    struct SRange
    {
        int m_From = 0;
        int m_To = 0;
    };
    struct SFactors
    {
        float m_From = 0;
        float m_To = 0;
    };
    struct STransportLabel
    {
        float m_OffsetX = 0;
        float m_OffsetY = 0;
        float m_Scale = 0;
    };
    struct SFoodHeapArea
    {
        float m_RadiusX = 0;
        float m_RadiusY = 0;
        float m_TileX = 0;
        float m_TileY = 0;
        float m_DistortionX = 0;
        float m_DistortionY = 0;
    };

    SRange m_ProductDistRange;
    SFactors m_ProductDistFactors;
    int m_AttackedPetAnimTime = 0; // ms
    int m_FlyingBalanceLabelRadius = 0;
    STransportLabel m_TransportLabel;
    SFoodHeapArea m_FoodHeapArea;
    int m_HouseHeatOverloadOffset = -2;
    int m_DepotFlyingProductOffset = 40;

    const vx::IdString m_CarCameSound{"car_came"};
    const vx::IdString m_HelicopterFlyInSound{"helicopter_flyin"};
    const vx::IdString m_HouseClickSound{"house_click"};
    const vx::IdString m_HouseLandingSound{"house_landing"};
    const vx::IdString m_HouseDowngradeSound{"house_downgrade"};
    const vx::IdString m_HouseBoardLandingSound{"house_board_landing"};
    const vx::IdString m_PetLandingSound{"pet_landing"};
    const vx::IdString m_ActionUpgradeSound{"action_upgrade"};
    const vx::IdString m_FoolActionSound{"fool_action"};

    // The cage around a predator.
    const vx::IdString m_CageClickSound{"cage_click"};
    const vx::IdString m_CageBreakingSound{"cage_breaking"};
    const vx::IdString m_CageBrokeEnemyFleeSound{"cage_broke_enemy_flee"};

    // The meadow and the well.
    const vx::IdString m_GrassFeedingSound{"action_grass_feeding"};
    const vx::IdString m_WellWaterSound{"action_well_water"};
    const vx::IdString m_WellAutoSound{"action_well_auto"};
    // The products.
    const vx::IdString m_ProductTakeSound{"product_take"};
    const vx::IdString m_ProductLandingSound{"product_landing"};
};

} // namespace game
