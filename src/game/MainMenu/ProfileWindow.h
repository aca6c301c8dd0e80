#pragma once

#include "Common/UI/Window.h"

#include "vx/misc/Ptr.h"

#include <cstdint>
#include <string_view>

namespace vx::gui
{
class CButtonWidget;
}

namespace game
{

class CListBoxWidget;
class CProfile;
class CProfileWidget;

// The profile window "profile_window": the player profiles as rows of the list "users", four rows in view
// and "up", "down" or the wheel to scroll, "create", "rename" and "delete" for the selected row, "ok" to
// make it the current profile and "close". Whatever a press changes is told to the parent, the main menu,
// as "update_profile_info".
class CProfileWindow final : public CWindow
{
public:
    static const vx::IdString LayoutId;
    static constexpr std::string_view EventProfileInfo = "update_profile_info";
    static constexpr int32_t RowHeight = 159;
    static constexpr int32_t VisibleRows = 4;

    // Over the parent, centred, as its modal child.
    static vx::misc::CPtr<CProfileWindow> Open(vx::gui::CWindow& parent);

    // "pressed" from the buttons, "on_widget_state_changed" from a row.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // Offered to this window: up for a positive turn, down for a negative one, when that way is open.
    bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener) override;
    // The base opening, then the show effect.
    void Open() override;
    // Leaves with the hide effect.
    void Dismiss() override;
    // The layout, the list and its rows.
    void Setup() override;

    // Rebuilds the rows with the current profile's selected and in view.
    void FillList();
    // Switches to another profile (the first other one, or a new one of the default name when none is
    // left), then removes the selected row's profile with its files.
    void DeleteSelected();

    // 1-based number of the lowest row in view.
    int32_t GetLastVisibleRow() const { return m_LastVisibleRow; }
    CListBoxWidget* GetList() const { return m_List; }

private:
    CProfileWindow() = default;

    // The rows of every profile, the current one's selected.
    void FillRows();
    // 1-based place of a listed row.
    int32_t RowNumber(const CProfileWidget& row) const;
    void ScrollUp();
    void ScrollDown();
    void Choose();
    void Create();
    void AskDelete();
    void Rename();
    void OnRowStateChanged(vx::gui::CWidget* sender);
    // The first (or last) row in list order whose state is selected; null for none.
    CProfileWidget* FindSelected(bool last) const;
    // The edited name is stored: the rows again, and the parent told.
    void OnProfilesEdited();
    void TellParent();
    void SetButton(const vx::IdString& id, bool enabled) const;

    CListBoxWidget* m_List = nullptr; // the layout's
    int32_t m_LastVisibleRow = 0;
    bool m_Dismissed = false;
};

} // namespace game
