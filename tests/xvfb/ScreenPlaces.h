#pragma once

#include "GameOnXvfb.h"

// Where our layouts put what the window tests look at and press, on the 2730 x 1536 virtual screen.
namespace game::test::xvfb
{

// The main menu's column "main_container" spans the screen from y 120 and centres its widgets:
// "message_label", 800 x 120 at its top, then six 560 x 112 buttons 24 apart, "play_button" the first.
constexpr int kButtonLeft = kCentreX - 280, kButtonTop = 120 + 120 + 24, kButtonStep = 112 + 24;

// The level window's "menu_button", whose caption is the level clock.
constexpr SArea kMenuButton = {24, 24, 24 + 260, 24 + 88};
// Where the chickens walk and lay: the scene's "area_produce", 760 to 1972 by 520 to 1300, grown by a
// chicken's size and its egg's. The 2732-wide scene fitted to the 2730-wide screen lies within a unit of it.
constexpr SArea kMeadowLife = {760 - 120, 520 - 120, 1972 + 120, 1300 + 120};

// The medal icons, whose prize clips glow, and the goals table, whose met goals tick.
constexpr SArea kMedals = {700, 24, 1208, 112};
constexpr SArea kGoalsTable = {2024, 128, 2708, 548};

// The in-game menu, centred on the screen, and the "yes" of a question (the generic dialog's, centred too).
constexpr SArea kGameMenu = {kCentreX - 400 + 16, 768 - 470 + 16, kCentreX + 400 - 16, 768 + 470 - 16};
constexpr int kQuestionYesX = kCentreX - 600 + 160 + 176, kQuestionYesY = 768 - 280 + 384 + 56;

// The start-level dialog, centred on the screen, and its play button.
constexpr SArea kStartDialog = {kCentreX - 700 + 16, 768 - 540 + 16, kCentreX + 700 - 16, 768 + 540 - 16};
constexpr int kStartDialogPlayY = 768 - 540 + 940 + 52;

// The world map at its lower end on the 2730 x 1536 screen: the 4096 x 3072 map at the cover zoom
// 2730 / 4096, centred on (2048, 3072 - 768 / zoom), so level 1's marker, at (3400, 2760) of the map, stands
// here; its "current" clip breathes around it. The in-game menu's "map" button.
constexpr double kMapZoom = 2730.0 / 4096;
constexpr int kMarkerOneX = int((3400 - 2048) * kMapZoom + 1365);
constexpr int kMarkerOneY = int((2760 - (3072 - 768 / kMapZoom)) * kMapZoom + 768);
constexpr SArea kMarkerOne = {kMarkerOneX - 90, kMarkerOneY - 90, kMarkerOneX + 90, kMarkerOneY + 90};
constexpr int kGameMenuMapY = 768 - 470 + 656 + 52;

// Level 1's start-level window (its small layout: the level wants no workshop), centred on the screen, and
// its "play".
constexpr SArea kStartLevelWindow = {kCentreX - 800 + 16, 768 - 320 + 16, kCentreX + 800 - 16, 768 + 320 - 16};
constexpr int kStartLevelPlayX = kCentreX - 800 + 800 + 150, kStartLevelPlayY = 768 - 320 + 400 + 52;

} // namespace game::test::xvfb
