#pragma once

namespace game
{

class CTypeSettings;

// The farm's products as the level simulation will define them; start-up loads their settings once.
class CProduct
{
public:
    // Parses the resource "products" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();
};

} // namespace game
