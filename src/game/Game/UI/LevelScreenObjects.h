#pragma once

namespace game
{

// Registers the level screen's scene-object classes ("arrow_pointer", "balance", "transport_label",
// "upgrade_button") and installs its scene fit and its maker of upgrade buttons.
void RegisterLevelScreenObjects();

} // namespace game
