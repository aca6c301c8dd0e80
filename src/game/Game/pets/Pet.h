#pragma once

namespace game
{

class CTypeSettings;

// The farm's pets as the level simulation will define them; start-up loads their settings once.
class CPet
{
public:
    // Parses the resource "pets" once at start-up; the class and the game types read it.
    static void LoadSettings();
    static CTypeSettings& Settings();
};

} // namespace game
