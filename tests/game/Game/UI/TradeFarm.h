#pragma once

#include "../FarmHarness.h"

#include "vx/core/Vector2.h"
#include "vx/misc/Ptr.h"

#include <string>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::gui
{
class CBaseWidget;
class CWidget;
} // namespace vx::gui

namespace game
{
class CWindow;
}

namespace game::test
{

// A farm level played past the start of play, with the main package's layouts and the engine's and the
// game's widget kinds, over whose level window the trade dialogs open. With pausing false the dialogs'
// layouts let the level run under them.
class CTradeFarm
{
public:
    CTradeFarm(const SFarmContent& content, int level, bool pausing = true);

    CWindow& Parent();
    // Spends or adds coins until the level holds that many.
    void SetCoins(int coins);
    // Frames of 16 ms until ms have gone: the dialogs' effects end.
    void Run(int ms = 1000);
    // A press and a release at the centre of the widget through the level's window, then a frame.
    void Press(const vx::gui::CWidget& widget);
    // The transcript's lines since the last call that hold the text.
    int Count(const std::string& text);
    // Log lines of the category "assert" holding the text, since the level's play began.
    int Assertions(const std::string& text);

    CFarmHarness m_Harness;
    CLevelView* m_View = nullptr;

private:
    size_t m_LinesBefore = 0;
};

// The "boxes" element of the dialog layout of our data; null when there is none.
const vx::core::CSettingsGroup* BoxesElement(const char* layout);
// The positions of the dialog's locked box places.
std::vector<vx::core::CVector2> LockedPlaces(const vx::gui::CBaseWidget& dialog);

// The farm of tests/fixtures/farm/transport, whose level 2 orders eggs (price 10, 4 to a box) and flour
// (price 30, 3 to a box).
SFarmContent PlaneContent();

} // namespace game::test
