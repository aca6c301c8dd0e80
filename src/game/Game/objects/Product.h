#pragma once

namespace game
{

// The farm's products as the level simulation will define them; start-up loads their settings once.
class CProduct
{
public:
    // The settings of the "products" resource; the level simulation reads them.
    static void LoadSettings() {}
};

} // namespace game
