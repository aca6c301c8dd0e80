#pragma once

#include "Common/UI/Window.h"

#include "vx/misc/String.h"

#include <string_view>

namespace game
{

// The two pages of help over the level window, turned with "next" and "back", each hidden and disabled
// where it would lead past the first or the last page. "ok" and Escape give the place back to a new
// in-game menu. It opens on the first page, without a show effect. Its layout is "help_window" of the
// Gui "gui".
class CHelpWindow final : public CWindow
{
public:
    static constexpr int NUM_PAGES = 2;
    static const vx::IdString LayoutId;

    // A new help window, centred across the parent at its layout's height, as the parent's modal window.
    static void Show(vx::gui::CWindow& parent);

    CHelpWindow();

    // "pressed" of "ok", "next" and "back".
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // Escape as "ok".
    void Dismiss() override;
    // The layout on the first page, "back" hidden and disabled; no tutorial or dialogue overlay.
    void Setup() override;

    int GetCurrentPage() const { return m_CurrentPage; }

private:
    // One page on; refused, after an assertion, on the last page.
    void ShowNextPage();
    // One page back; refused, after an assertion, on the first page.
    void ShowPreviousPage();
    // Hides the current page and shows the page of that index.
    void TurnTo(int page);
    void SetButtonShown(const vx::IdString& id, bool shown);
    // A new in-game menu takes the help's place.
    void Leave();

    int m_CurrentPage = 0;
};

} // namespace game
