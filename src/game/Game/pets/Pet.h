#pragma once

namespace game
{

// The farm's pets as the level simulation will define them; start-up loads their settings once.
class CPet
{
public:
    // The settings of the "pets" resource; the level simulation reads them.
    static void LoadSettings() {}
};

} // namespace game
