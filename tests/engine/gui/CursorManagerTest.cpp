#include "support/FakeInputHost.h"

#include "vx/core/WindowMessages.h"
#include "vx/gui/CursorManager.h"

#include <gtest/gtest.h>

namespace vx::test
{
namespace
{

using gui::CCursorManager;

TEST(CursorManager, DefaultKindsCarryTheirImagesAndSystemCursors)
{
    CFakeInputHost host;
    const CCursorManager& cursors = host.m_Cursors;
    EXPECT_TRUE(cursors.IsLoaded());
    EXPECT_EQ(cursors.GetCurrentCursor(), CCursorManager::CursorPointer);
    struct CRow
    {
        int32_t m_Id;
        const char* m_Image;
        uint32_t m_SystemCursor;
    };
    const CRow rows[] = {{100, "gui_cursors_pointer", 32512},
                         {101, "gui_cursors_hand", 32649},
                         {102, "gui_cursors_text", 32513},
                         {103, "gui_cursors_hourglass", 32514}};
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const CCursorManager::CSlot& slot = cursors.GetSlots()[i];
        EXPECT_EQ(slot.m_Id, rows[i].m_Id);
        EXPECT_STREQ(slot.m_ImageName.CStr(), rows[i].m_Image);
        EXPECT_STREQ(slot.m_BadgeName.CStr(), "");
        EXPECT_EQ(slot.m_Description.m_SystemCursor, rows[i].m_SystemCursor);
        EXPECT_TRUE(slot.m_Description.m_Name.IsEmpty());
        EXPECT_TRUE(slot.m_Loaded);
    }
    EXPECT_EQ(cursors.GetSlots()[4].m_Id, -1);
}

TEST(CursorManager, WithoutCustomCursorsTheKindsSystemCursorIsShown)
{
    CFakeInputHost host;
    host.m_Shell.ShowCursor(false);
    host.m_Cursors.SetCurrentCursor(CCursorManager::CursorHand);
    host.m_Cursors.ApplyCursor();
    EXPECT_EQ(host.m_Shell.GetCursorDescription().m_SystemCursor, core::IDC_HAND);
    EXPECT_TRUE(host.m_Shell.IsCursorShown());
}

TEST(CursorManager, KindWithoutASlotChangesNothing)
{
    CFakeInputHost host;
    host.m_Cursors.SetCurrentCursor(CCursorManager::CursorText);
    host.m_Cursors.ApplyCursor();
    host.m_Cursors.SetCurrentCursor(555);
    host.m_Cursors.ApplyCursor();
    EXPECT_EQ(host.m_Shell.GetCursorDescription().m_SystemCursor, core::IDC_IBEAM);
}

TEST(CursorManager, CustomCursorWithoutItsImageShowsTheSystemCursor)
{
    CFakeInputHost host;
    host.m_Cursors.SetCustomCursors(true);
    host.m_Cursors.SetCurrentCursor(CCursorManager::CursorText);
    host.m_Cursors.ApplyCursor();
    EXPECT_EQ(host.m_Shell.GetCursorDescription().m_SystemCursor, core::IDC_IBEAM);
    EXPECT_TRUE(host.m_Shell.IsCursorShown());
}

TEST(CursorManager, CustomCursorsLeaveTheCursorAloneWhileTheApplicationIsNotShowing)
{
    CFakeInputHost host;
    host.m_Cursors.SetCustomCursors(true);
    host.m_Cursors.SetCurrentCursor(CCursorManager::CursorHand);
    host.m_Showing = false;
    host.m_Cursors.ApplyCursor();
    EXPECT_EQ(host.m_Shell.GetCursorDescription().m_SystemCursor, core::IDC_ARROW);
    EXPECT_TRUE(host.m_Shell.m_ShowCursorCalls.empty());
}

TEST(CursorManager, MovesFallBackToThePointerExceptFromTheHourglass)
{
    CFakeInputHost host;
    CCursorManager& cursors = host.m_Cursors;
    cursors.SetCurrentCursor(CCursorManager::CursorHand);
    cursors.OnMouseMove({3, 4});
    EXPECT_EQ(cursors.GetCurrentCursor(), CCursorManager::CursorPointer);
    EXPECT_EQ(cursors.GetPointer(), (core::CPoint{3, 4}));
    cursors.SetCurrentCursor(CCursorManager::CursorHourglass);
    cursors.OnMouseMove({5, 6});
    EXPECT_EQ(cursors.GetCurrentCursor(), CCursorManager::CursorHourglass);
    EXPECT_EQ(cursors.GetPointer(), (core::CPoint{5, 6}));
}

} // namespace
} // namespace vx::test
