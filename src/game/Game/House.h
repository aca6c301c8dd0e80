#pragma once

namespace game
{

// The farm's houses as the level simulation will define them; start-up loads their settings once.
class CHouse
{
public:
    // The settings of the "houses" resource; the level simulation reads them.
    static void LoadSettings() {}
};

} // namespace game
