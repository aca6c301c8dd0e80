#pragma once

#include "Common/UI/Window.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game
{

class CAward;
class CAwardWidget;

// The awards window "awards_window": five pages of three awards ("item1".."item3"), the count of complete
// awards out of fifteen ("awards_text"), the player's tokens ("tokens_text"), "left_button" and
// "right_button" between the pages and "close". It opens at an award's page and tells the hub which item
// shows it; over the level window it pauses the level while it is open. On leaving it tells its parent
// "awards_closed".
class CAwardsWindow final : public CWindow
{
public:
    static const vx::IdString LayoutId;
    static constexpr int32_t AwardsPerPage = 3;
    static constexpr int32_t PageCount = 5;
    static constexpr int32_t AwardCount = AwardsPerPage * PageCount;

    // Over the parent, at the first complete award not yet shown (page 1 without one).
    static vx::misc::CPtr<CAwardsWindow> Open(vx::gui::CWindow& parent);
    // Over the parent, at the award's page.
    static vx::misc::CPtr<CAwardsWindow> OpenAtAward(vx::gui::CWindow& parent, const CAward& award);

    ~CAwardsWindow() override;

    // "pressed" from "close", "left_button" and "right_button", then "sync" to the parent; "sync" updates
    // the tokens and goes on to the parent.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The base opening, then the show effect.
    void Open() override;
    // Tells the parent "awards_closed", lets a paused level run again, sends "sync" and leaves with the
    // hide effect.
    void Dismiss() override;
    // The layout, the items, the counts, the target's page (raising AwardsWindowItem) and the page.
    void Setup() override;

    int32_t GetPage() const { return m_Page; }
    CAwardWidget* GetItem(int32_t slot) const { return m_Items.at(static_cast<size_t>(slot)); }

private:
    // The target award's number, 0 for none.
    explicit CAwardsWindow(int32_t targetNumber) : m_TargetNumber(targetNumber) {}
    static vx::misc::CPtr<CAwardsWindow> Show(vx::gui::CWindow& parent, int32_t targetNumber);

    void RefreshPage();
    void ShowTokens();
    void PassSync(vx::gui::CWidget* sender);
    bool IsOverLevel() const;

    int32_t m_Page = 1;
    int32_t m_TargetNumber = 0;
    std::array<CAwardWidget*, AwardsPerPage> m_Items{}; // children of the layout
    bool m_PausedLevel = false;
    bool m_Dismissed = false;
};

} // namespace game
