#pragma once

#include "Common/UI/Window.h"
#include "Misc/CheatEngine.h"
#include "map/Roulette/RouletteItem.h"
#include "map/Roulette/RoulettePrize.h"
#include "map/Roulette/RouletteRollParams.h"

#include "qe/actions/ActionList.h"

#include <array>
#include <optional>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game
{

class CRouletteRollWidgetBase;
class CSimpleToolTipWidget;

// The roulette ("roulette_window"): three reels "roll_1" .. "roll_3" carrying the same strip of prize records.
// A spin costs one token; each reel takes one of the three motion settings, in a new order every spin, and
// stops by itself. The three records on top give the prize code: the prize is granted and every profile
// saved at once, and a second later the prize dialog shows it. The window also shows the tokens and the
// owned count of each bonus item; without tokens the spin button is disabled and tells why.
class CRouletteWindow : public CWindow
{
public:
    static const vx::IdString LayoutId;
    static constexpr int32_t PrizeDelayMs = 1000;

    // A new window, centred over the parent, becomes its modal window; without darken the parent stays as
    // it is.
    static CRouletteWindow* Open(vx::gui::CWindow& parent, bool darkenParent);
    // A new window built from its layout and the configuration, not shown yet.
    static vx::misc::CPtr<CRouletteWindow> Create(bool darkenParent);

    explicit CRouletteWindow(bool darkenParent);
    ~CRouletteWindow() override;

    // "pressed" from "button_roll" spins, from "close" dismisses; "update_vals" and "sync" refresh the
    // labels.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The reels' stops, the prize pause; then, while no spin and no prize dialog holds them, the awards'
    // pop-ups in turn.
    void OnUpdate() override;
    // The base's opening, the labels, the show effect.
    void Open() override;
    // Ignored while the reels turn or the prize waits for its dialog; else the hide effect, then the window
    // leaves.
    void Dismiss() override;
    // The layout; the strips built from "roulette_items", the reels hidden, the bonus pictures' tips.
    void Setup() override;
    // The developer's reload would free the reels under a spin: refused.
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;

    // Spends a token and starts the reels; nothing without a token, a prize record or a motion setting.
    void Spin();
    // "tokens", "button_roll" with its tip, "bonus_0" .. "bonus_5"; then "sync" up the window chain.
    void RefreshLabels();

    const RouletteResults& GetResults() const { return m_Results; }
    const std::vector<CRouletteItem>& GetItems() const { return m_Items; }
    const std::vector<CRouletteRollParams>& GetRollParams() const { return m_RollParams; }
    CRouletteRollWidgetBase* GetReel(size_t index) const { return m_Reels[index]; }
    bool IsRolling() const { return m_Rolling; }

private:
    // The records, once or as often as the reel needs to turn past its window.
    void FillStrip(CRouletteRollWidgetBase& reel, bool report) const;
    // Each bonus picture "bonus_image_0" .. "bonus_image_5" tells the name and use of its bonus.
    void AttachBonusTips();
    // The three motion settings of "roulette_roll_params".
    void ReadRollParams();
    void OnReelStopped(size_t reel);
    // The spin's end with the code: its prize granted, its dialog due after the pause (none for code 2),
    // RouletteRolled raised, every profile saved; without a prize the labels refreshed last.
    void FinishSpin(int code, bool dialogAtOnce);
    // The prize dialog of the granted prize over the window, its fanfare, the labels, "close" enabled.
    void ShowPrize();
    void OnCheat(CCheatEngine::Cheat kind, int32_t value);
    static void OnPrizeDelayOver(void* data, const qe::actions::ActionPtr& action);
    void ShowNoTokenTip(bool show);
    void EnableButton(const vx::IdString& id, const char16_t* assertion, bool enabled);
    void StopSpinSound();

    std::array<CRouletteRollWidgetBase*, 3> m_Reels{}; // the window's children hold them
    std::array<bool, 3> m_ReelStopped{};
    bool m_Rolling = false;
    RouletteResults m_Results;
    std::vector<CRouletteItem> m_Items;
    std::vector<CRouletteRollParams> m_RollParams;
    qe::actions::CActionList m_Actions;
    qe::actions::ActionPtr m_PrizeDelay;
    std::optional<CRoulettePrize> m_PendingPrize; // granted, its dialog held back by the pause
    CSimpleToolTipWidget* m_NoTokenTip = nullptr; // the window holds it while it is attached
    int32_t m_SpinSound = 0; // 0: none plays
    bool m_DarkenParentOnOpen;
};

} // namespace game
