#pragma once

#include "Common/UI/Window.h"
#include "Game/UI/LevelResult.h"

#include "qe/actions/Action.h"
#include "qe/actions/ActionList.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <optional>
#include <string_view>

namespace game
{

class CGameWindow;
class CLevelView;

// Shown over the level window once the level is won: the medal's picture, the prize, the token ("bank"),
// the coins left, the time and the best time, with the stars and the new-time clips and a fanfare for a new
// best time. The result is worked out and paid into the current profile when the dialog is built, once: the
// developer's reload shows the same result again and pays nothing. The level runs on while the dialog
// appears and is paused once it has; any button leaves the level for the map, Escape does nothing. Layout
// "end_level_dialog".
class CEndLevelDialog final : public CWindow
{
public:
    static const vx::IdString LayoutId;
    static const vx::IdString FanfareSound;
    // The clips hide this long after the new-time clip has played, on the clock "game".
    static constexpr int32_t ClipsLinger = 750; // ms

    // The level cheats stop; the dialog is built (which pays the result) and becomes the window's modal
    // child, centred on it.
    static vx::misc::CPtr<CEndLevelDialog> Show(CGameWindow& window);

    explicit CEndLevelDialog(CLevelView& view);

    // "pressed" from any widget: the fanfare stops and the level window leaves the level.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The window's update, then the dialog's own actions.
    void OnUpdate() override;
    // The base opening, then the show effect, whose end pauses the level.
    void Open() override;
    // Escape does nothing.
    void Dismiss() override {}
    // The layout, the texts and the result; the result is paid the first time only.
    void Setup() override;

    // Hides the stars and the new-time clips.
    void HideResultClips();

private:
    void FillTexts();
    void ShowResults();
    // The record, the stars with their award step, the token and the coins into the current profile, and
    // every profile saved.
    void ApplyResult();
    void CancelPendingDelay();
    static void OnDelayOver(void* data, const qe::actions::ActionPtr& action);

    CLevelView& m_View;
    qe::actions::CActionList m_Actions;
    qe::actions::ActionPtr m_PendingDelay;
    // Worked out by the first Setup; later ones show it again.
    std::optional<SLevelResult> m_Result;
    // The old best time the result was measured against.
    int32_t m_OldBestTime = 0;
    bool m_ResultApplied = false;
};

} // namespace game
