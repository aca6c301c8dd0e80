#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace vx::gui
{
class CButtonWidget;
class CClipWidget;
class CWidget;
} // namespace vx::gui

namespace game
{

class CGameWindow;
class CLevelView;
class CShopBonusItem;

// The level window's bonus panel: six buttons in "bonuses_container", one per bonus type, each showing the
// current profile's owned count of its bonus, and the activation a press starts. An activation pauses the
// level and disables the panel while the clip "booster_ef" carries the bonus's picture from its button to
// the window's middle; at the first frame once the clip's time is up on the window's clock "game" (which the
// level's pause does not stop) the effect acts on the level, the unit is spent and the level goes on. The
// window owns the panel and hands it its set-up, its commands and its frames.
class CBonusPanel
{
public:
    static constexpr int BonusCount = 6;

    CBonusPanel(CGameWindow& window, CLevelView& level);
    CBonusPanel(const CBonusPanel&) = delete;
    CBonusPanel& operator=(const CBonusPanel&) = delete;

    // After the window's layout is loaded: the panel parked one width to the left, "booster_ef" hidden and
    // disabled, the six buttons found again with their counts and their tool tips.
    void Setup();
    // "pressed" from a panel button starts its bonus, from "bonuses_button" opens the bonus dialog unless a
    // bonus is being applied. True when the command was the panel's.
    bool OnCommand(std::string_view name, vx::gui::CWidget* sender);
    // Ends a running activation whose time is up; once a frame, paused level or not.
    void OnUpdate();

    // Starts the activation of the bonus type, when the level can take it and a unit is owned. One that is
    // still running gives way to it unspent, the level's pause kept for the new one.
    void ApplyBonus(int type);
    // The button's label shows the owned count; the button is disabled without a unit.
    void UpdateBonusButton(int type);
    void UpdateAllButtons();

    bool IsApplying() const { return m_Applying; }
    // The panel's button of the type; null when the layout has none.
    vx::gui::CButtonWidget* GetButton(int type) const;

private:
    // The end of the activation: the panel back, the effect applied, the unit spent, the level on.
    void OnBonusApplied();
    // The total of the window's clock "game"; 0 without it.
    int32_t Now() const;
    // The panel button of that id (compared without case); -1 when there is none.
    int FindButtonType(const vx::IdString& id) const;
    void AttachToolTip(int type, vx::gui::CButtonWidget& button);

    CGameWindow& m_Window;
    CLevelView& m_Level;
    vx::gui::CWidget* m_WidgetPanelBonuses = nullptr;      // the window's children hold these
    vx::gui::CClipWidget* m_BonusApplyClipWidget = nullptr;
    std::map<int, vx::gui::CButtonWidget*> m_Bonuses;
    CShopBonusItem* m_PendingBonus = nullptr; // the current profile's shop holds it
    int32_t m_DelayEnd = 0;                   // on the clock "game"
    bool m_Applying = false;
};

} // namespace game
