#pragma once

#include "Common/UI/Window.h"
#include "map/Roulette/RoulettePrize.h"

#include "vx/gui/Widget.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace game
{

// The prize of a winning spin ("roulette_award_dialog"): a centred row of entries in "items", each a picture
// with its count. The prize is the player's before the dialog shows; "ok", "close" and Escape close it and
// send "update_vals" to the roulette window.
class CRouletteAwardDialog : public CWindow
{
public:
    static const vx::IdString LayoutId;
    static constexpr std::string_view EventUpdateValues = "update_vals";

    // One entry: the template "roll_win_item" with the image "image" and the label "value".
    class CRouleteWinWidget : public vx::gui::CWidget
    {
    public:
        static const vx::IdString TemplateId;

        CRouleteWinWidget();
        CWidget* Clone() const override { return new CRouleteWinWidget(*this); }

        void Show(int32_t count, const vx::IdString& image);
    };

    // A new dialog of the prize, centred over the parent, becomes its modal window.
    static void Open(const CRoulettePrize& prize, CWindow& parent);

    explicit CRouletteAwardDialog(const CRoulettePrize& prize);

    // "pressed" from "ok" or "close" closes the dialog.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The base's opening, then the show effect.
    void Open() override;
    // Once: "update_vals" to the parent, then the hide effect, after which the dialog leaves.
    void Dismiss() override;
    // The layout, "items" centred across the dialog, one entry per picture of the prize.
    void Setup() override;

    // One more entry in "items"; the row is centred again.
    void AddWinItem(int32_t count, const vx::IdString& image);
    const CRoulettePrize& GetPrize() const { return m_Prize; }

private:
    CRoulettePrize m_Prize;
    std::vector<vx::misc::CPtr<CRouleteWinWidget>> m_Row; // the entries in "items", left to right
    bool m_Closing = false;
};

} // namespace game
