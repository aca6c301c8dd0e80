#pragma once

#include "Common/UI/Window.h"

#include "vx/gui/Widget.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <string>
#include <string_view>

namespace game
{

class CGameWindow;
class CLevelGoal;
class CLevelInfo;
class CLevelView;

// Shown over the level window when a level is entered afresh: the level's title, the player's best time, the
// base prize, the gold and silver times with what each adds, one row per goal (the highest goal type on top)
// and the marker of a token the level still pays. The level waits under it; any button or Escape closes it
// and starts the level at once, while the dialog still fades out. Layout "start_level_dialog", rows from the
// template "start_level_dialog_row".
class CStartLevelDialog final : public CWindow
{
public:
    static const vx::IdString LayoutId;

    // One row of the goals table, from the template "start_level_dialog_row": the goal's picture "image"
    // and its name with the target in it, "value".
    class CGoalRow final : public vx::gui::CWidget
    {
    public:
        static const vx::IdString TemplateId;
        // Null, after an assertion, when the template lacks a part.
        static vx::misc::CPtr<CGoalRow> Create(const CLevelGoal& goal);
    };

    // String 180 for a bonus level, else 1010, with the level's number in it.
    static std::u16string LevelTitle(const CLevelInfo& level);

    // The dialog over the window's level, as the window's modal child, centred on it.
    static vx::misc::CPtr<CStartLevelDialog> Show(CGameWindow& window);

    explicit CStartLevelDialog(CLevelView& view);

    // "pressed" from any widget closes the dialog and starts the level; nothing else does anything.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The base opening, then the show effect.
    void Open() override;
    // Escape: as a press.
    void Dismiss() override;
    // The layout, filled; the developer's reload fills it again.
    void Setup() override;

private:
    void Fill();
    void FillGoals();
    // The hide effect; the level window's head-up display slides in and the level starts meanwhile.
    void CloseAndStart();

    CLevelView& m_View;
    bool m_Closing = false;
};

} // namespace game
