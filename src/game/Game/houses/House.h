#pragma once

#include <cstdint>

namespace game
{

// The farm's houses as the level simulation will define them: what start-up and the tooltips use of them.
class CHouse
{
public:
    // The settings of the "houses" resource; the level simulation reads them.
    static void LoadSettings() {}

    uint16_t m_UpgradeLevel = 0; // 0 for the first level
};

} // namespace game
