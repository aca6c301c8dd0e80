#pragma once

#include "Common/UI/Window.h"
#include "Shop/CurrencyNotification.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <string_view>
#include <vector>

namespace vx::gui
{
class CWindow;
}

namespace game
{

class CShopWidget;

// The shop: one entry per thing for sale (the "shop_widget" children of "container"), the stars and tokens,
// "close" and the developer's "add". The level number decides which workshops carry the arrow of an
// upgrade the level wants. Every purchase refreshes the entries and labels and sends "sync" to the window
// below. Award pop-ups that wait meanwhile show one after another. Layout "shop_window".
class CShopWindow final : public CWindow, public CCurrencyNotification
{
public:
    static const vx::IdString LayoutId;

    // The shop for the level as the parent's modal child, centred over it.
    static vx::misc::CPtr<CShopWindow> Show(vx::gui::CWindow& parent, int levelNumber);
    // Places the window at the middle of the other, whose child it is.
    static void CenterOver(vx::gui::CWindow& window, const vx::gui::CWindow& other);

    explicit CShopWindow(int levelNumber);

    // "pressed" from "close" and, with debugging above 1, from "add" (50000 stars).
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The window, then the next waiting award while no pop-up or modal child is shown.
    void OnUpdate() override;
    // The window's opening, its parent shown again, the show effect, then Sync.
    void Open() override;
    // "sync" to the window below, then the hide effect; the window closes when it ends.
    void Dismiss() override;
    // The layout and its entries; the developer's reload builds them again.
    void Setup() override;

    // The labels and entries as the purse and shop are now; "sync" to the window below; the first waiting
    // award's pop-up.
    void Sync();
    void OnCurrencyChanged() override { Sync(); }

    int GetLevelNumber() const { return m_LevelNumber; }
    const std::vector<CShopWidget*>& GetEntries() const { return m_Entries; }

private:
    void AttachToolTip(CShopWidget& entry);
    void TellParent();
    // The first waiting award's pop-up, unless one is shown already.
    void ShowNextAward();

    int m_LevelNumber;
    std::vector<CShopWidget*> m_Entries; // "container" holds them
};

} // namespace game
