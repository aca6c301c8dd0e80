#pragma once

#include "vx/misc/String.h"

namespace vx::gui
{
class CBaseWidget;
}

namespace game
{

class CListBoxWidget;
class CLevelGoals;
class CWindow;

// The goals table of the level window's head-up display: the list box "aim_table" with one CAimColumn per
// goal, and the level's number in "level_number_label". It keeps nothing; the window's widgets hold it.
class CGoalsTable
{
public:
    explicit CGoalsTable(CWindow& window) : m_Window(window) {}

    // Once per window, when the level starts: a column per goal in the goals' order (ascending type)
    // appended to the table, and the level's number.
    void Fill(const CLevelGoals& goals, int levelNumber);
    // Every column shows its goal's current value.
    void Update();

private:
    CWindow& m_Window;
};

// The root's descendant of that id as the game's list box; null, after an assertion, when missing or of
// another kind.
CListBoxWidget* FindListBox(const vx::gui::CBaseWidget& root, const vx::IdString& name);

} // namespace game
