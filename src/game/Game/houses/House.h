#pragma once

#include <cstdint>

namespace game
{

class CTypeSettings;

// The farm's houses as the level simulation will define them: what start-up and the tooltips use of them.
class CHouse
{
public:
    // Parses the resource "houses" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();

    uint16_t m_UpgradeLevel = 0; // 0 for the first level
};

} // namespace game
