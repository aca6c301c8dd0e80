#pragma once

#include "Common/UI/Window.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::gui
{
class CWindow;
}

namespace game
{

class CListBoxWidget;
class CSimpleToolTipWidget;

// Opened from a level's marker on the map: the level's name, the player's stars and best time, one line per
// workshop the level wants at a higher upgrade than the player owns (with its upgrade button), and "play",
// "shop", "open_roulette" and "close". "play" starts the level through the window below, an ILevelStarter,
// once every wish is met; until then it scrolls the list to the lines still missing. Layout
// "start_level_window", or "start_level_window_small" when nothing is missing.
class CStartLevelWindow final : public CWindow
{
public:
    static const vx::IdString LayoutId;
    static const vx::IdString SmallLayoutId;

    // The window of the level (position 1..90) as the parent's modal child, centred over it; any other number
    // is reported and opens nothing.
    static vx::misc::CPtr<CStartLevelWindow> OpenForLevel(vx::gui::CWindow& parent, int levelNumber);
    // The house types of the level's criteria whose house item has too low an upgrade, in criteria order; a
    // criterion whose type the shop lacks is reported ("house_item") and left out.
    static std::vector<int32_t> FindUnmetHouses(int levelNumber);

    explicit CStartLevelWindow(int levelNumber);

    // "pressed" from "close", "open_roulette", "shop" and "play"; "sync" refreshes the stars and the lines
    // and passes on to the window below.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The layout, filled; the developer's reload fills it again.
    void Setup() override;

    int GetLevelNumber() const { return m_Level; }

private:
    void FillLabels();
    void FillHouses(const std::vector<int32_t>& unmet);
    void SetUpRouletteButton();
    void RefreshHouses() const;
    // The hide effect, then the window below starts the level.
    void Play();
    // The list scrolled to each line whose wish is unmet, in list order.
    void ShowMissingHouses() const;

    CListBoxWidget* m_HousesList = nullptr; // the window's children hold these
    vx::misc::CPtr<CSimpleToolTipWidget> m_RouletteTip;
    int m_Level;
    bool m_Starting = false;
};

} // namespace game
