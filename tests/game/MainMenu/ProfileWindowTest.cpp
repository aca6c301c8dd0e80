/*
 * Drives the profile window as a player would, pressing buttons found by id and turning the wheel,
 * and checks the rows, the arrows, the stored profiles and the events the parent window hears. A
 * test first fills m_Profiles through the fixture's helpers, then calls OpenWindow, whose pointer
 * in m_Window is what the row helpers and AnswerDelete read. Rows are indexed from 0, while
 * GetLastVisibleRow counts from 1. The view holds four rows, so with four or more profiles row 0
 * stands at (4 - last visible) times RowHeight.
 */
#include "MainMenu/ProfileWindow.h"

#include "Common/UI/GenericDialog.h"
#include "Common/UI/ListBoxWidget.h"
#include "Core/GameEvents.h"
#include "MainMenu/EditProfileDialog.h"
#include "MainMenu/ProfileWidget.h"

#include "ProfilesUiFixture.h"

#include "vx/gui/EditWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

class ProfileWindowTest : public CProfilesUiFixture
{
protected:
    // Must run before Row, RowCount or AnswerDelete, which dereference m_Window unchecked. The
    // profiles are added before it, since the rows and the starting scroll position are checked
    // straight after opening.
    CProfileWindow& OpenWindow()
    {
        m_Window = CProfileWindow::Open(*m_Parent);
        return *m_Window;
    }
    CProfileWidget* Row(size_t n) const
    {
        CListBoxWidget* list = m_Window->GetList();
        // An index past the end or an item of another type gives null. The tests dereference the
        // result directly, so they need to know the row count first.
        return list && n < list->m_Items.size() ? dynamic_cast<CProfileWidget*>(list->m_Items[n].Get())
                                                : nullptr;
    }
    size_t RowCount() const { return m_Window->GetList() ? m_Window->GetList()->m_Items.size() : 0; }
    // The rows in the selected state, by name.
    std::vector<std::u16string> SelectedRows() const
    {
        // Names are gathered in row order, so comparing with a one-element list also proves that
        // no second row is selected.
        std::vector<std::u16string> names;
        for (size_t i = 0; i < RowCount(); ++i)
            if (Row(i)->GetState() == 1)
                names.emplace_back(Row(i)->GetProfile().GetName().Text());
        return names;
    }
    // The row's caption on its shown button.
    static std::u16string Caption(const CProfileWidget& row)
    {
        // A row carries two buttons and shows one by its state: "selected" in state 1, "none"
        // otherwise. Reading the hidden one would not tell what the player sees.
        const vx::gui::CButtonWidget* shown = Button(row, row.GetState() == 1 ? "selected" : "none");
        return shown && shown->GetLabel() ? shown->GetLabel()->GetText() : u"<none>";
    }
    // Answers the open delete question, then lets its effect end.
    void AnswerDelete(bool yes)
    {
        auto* question = dynamic_cast<CGenericDialog*>(m_Window->GetModal().Get());
        // A fatal assertion returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_NE(question, nullptr);
        Run(700);
        Press(*question, yes ? "yes_button" : "no_button");
        Run(700);
    }

    vx::misc::CPtr<CProfileWindow> m_Window;
};

TEST_F(ProfileWindowTest, SevenProfilesWithTheSixthCurrentScrollItIntoTheLastVisiblePlace)
{
    // Seven rows with the sixth at the bottom leave two above the view and one below, so both
    // arrows are open. Row 5 then stands at 5 - 2 = 3 row heights.
    AddNumbered(7, 6);
    CProfileWindow& window = OpenWindow();
    ASSERT_EQ(RowCount(), 7u);
    EXPECT_EQ(window.GetLastVisibleRow(), 6);
    EXPECT_EQ(Row(0)->GetPosition().Y, -2.0f * CProfileWindow::RowHeight);
    EXPECT_EQ(Row(5)->GetPosition().Y, 3.0f * CProfileWindow::RowHeight) << "the fourth place in view";
    EXPECT_EQ(Row(0)->GetPosition().X, 0.0f);
    EXPECT_FALSE(Disabled(Button(window, "up")));
    EXPECT_FALSE(Disabled(Button(window, "down")));
    EXPECT_EQ(SelectedRows(), std::vector<std::u16string>{u"P6"});

    Press(window, "down");
    EXPECT_EQ(window.GetLastVisibleRow(), 7);
    EXPECT_EQ(Row(0)->GetPosition().Y, -3.0f * CProfileWindow::RowHeight);
    EXPECT_TRUE(Disabled(Button(window, "down")));
    EXPECT_FALSE(Disabled(Button(window, "up")));

    // Three steps take the last visible row from 7 to 4, the lowest value with a full view, where
    // row 0 is back at the top and "up" closes.
    for (int i = 0; i < 3; ++i)
        Press(window, "up");
    EXPECT_EQ(window.GetLastVisibleRow(), 4);
    EXPECT_EQ(Row(0)->GetPosition().Y, 0.0f);
    EXPECT_TRUE(Disabled(Button(window, "up")));
    EXPECT_FALSE(Disabled(Button(window, "down")));
}

TEST_F(ProfileWindowTest, TheWheelScrollsOnlyWhereAnArrowIsOpen)
{
    AddNumbered(6, 1);
    CProfileWindow& window = OpenWindow();
    ASSERT_EQ(window.GetLastVisibleRow(), 4);
    // Half of the fixture's 2732 x 1536 screen.
    const vx::gui::CBaseWidget::Point centre{1366, 768};

    EXPECT_TRUE(window.OnMouseWheel(centre, 1, 0, false)) << "handled though \"up\" is closed";
    EXPECT_EQ(window.GetLastVisibleRow(), 4);
    // Three turns down from 4 give 5, 6 and 6 again: the third finds "down" closed, yet still
    // returns true.
    EXPECT_TRUE(window.OnMouseWheel(centre, -1, 0, false));
    EXPECT_TRUE(window.OnMouseWheel(centre, -1, 0, false));
    EXPECT_TRUE(window.OnMouseWheel(centre, -1, 0, false));
    EXPECT_EQ(window.GetLastVisibleRow(), 6) << "stops at the last row";
    EXPECT_EQ(Row(0)->GetPosition().Y, -2.0f * CProfileWindow::RowHeight);
    window.OnMouseWheel(centre, -1, 0, true);
    EXPECT_EQ(window.GetLastVisibleRow(), 6) << "a listener's copy scrolls nothing";
    // A turn of 2 moves the view by one row, from 6 to 5, so the step does not grow with the wheel
    // value.
    EXPECT_TRUE(window.OnMouseWheel(centre, 2, 0, false));
    EXPECT_EQ(window.GetLastVisibleRow(), 5);
}

struct SCountCase
{
    int m_Count;
    // Counted from 1, as AddNumbered takes it.
    int m_Current;
    bool m_CreateOpen;
    bool m_UpOpen;
    bool m_DownOpen;
    int m_LastVisible;
};

TEST_F(ProfileWindowTest, TheButtonsFollowTheCountAndTheCurrentRow)
{
    // "up" is open when the last visible row is beyond 4, and "down" when it is below the count.
    // With 5 profiles, current 1 shows rows 1 to 4 and opens only "down", while current 5 shows
    // rows 2 to 5 and opens only "up". At 15 profiles "create" is closed.
    constexpr SCountCase cases[] = {
        {1, 1, true, false, false, 1}, {4, 4, true, false, false, 4},    {5, 1, true, false, true, 4},
        {5, 5, true, true, false, 5},  {15, 15, false, true, false, 15}, {15, 2, false, false, true, 4},
    };
    for (const SCountCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Count << " profiles, current " << c.m_Current);
        // The cases share one fixture, so the profiles of the case before have to go first.
        m_Profiles.ClearProfiles();
        AddNumbered(c.m_Count, c.m_Current);
        CProfileWindow& window = OpenWindow();
        EXPECT_EQ(RowCount(), static_cast<size_t>(c.m_Count));
        EXPECT_EQ(!Disabled(Button(window, "create")), c.m_CreateOpen);
        EXPECT_EQ(!Disabled(Button(window, "up")), c.m_UpOpen);
        EXPECT_EQ(!Disabled(Button(window, "down")), c.m_DownOpen);
        EXPECT_EQ(window.GetLastVisibleRow(), c.m_LastVisible);
        EXPECT_FALSE(Disabled(Button(window, "delete")));
        EXPECT_FALSE(Disabled(Button(window, "rename")));
        // The first row is selected in some cases and not in others, so this reads the caption of
        // both of its buttons over the table.
        EXPECT_EQ(Caption(*Row(0)), u"P1");
        m_Parent->CloseModal();
        // The window reference above is used no more from here on; the next case opens a window of
        // its own.
        m_Window = nullptr;
    }
}

TEST_F(ProfileWindowTest, APressedRowIsTheOneSelectionAndOkMakesItCurrent)
{
    AddProfiles({u"Ann", u"Bob", u"Cid"}, 0);
    CProfileWindow& window = OpenWindow();
    Run(700);
    ASSERT_EQ(SelectedRows(), std::vector<std::u16string>{u"Ann"});
    EXPECT_TRUE(Disabled(Button(*Row(0), "none")));
    EXPECT_FALSE(Disabled(Button(*Row(0), "selected")));

    // Only the "none" button of an unselected row can be pressed; the selected row has that button
    // disabled.
    Press(*Row(2), "none");
    EXPECT_EQ(SelectedRows(), std::vector<std::u16string>{u"Cid"});
    EXPECT_TRUE(Button(*Row(0), "selected")->m_Flags & vx::gui::CBaseWidget::FlagHidden);
    EXPECT_FALSE(Button(*Row(0), "none")->m_Flags & vx::gui::CBaseWidget::FlagHidden);
    EXPECT_EQ(CurrentName(), u"Ann") << "only OK chooses";

    Press(window, "ok");
    EXPECT_EQ(CurrentName(), u"Cid");
    ASSERT_FALSE(Heard("update_profile_info").empty());
    EXPECT_EQ(Heard("update_profile_info").back().m_Current, u"Cid");
    Run(700);
    // m_Window still points to the window, which is why its flags can be read after it has left
    // the parent.
    EXPECT_TRUE(window.m_Flags & vx::gui::CBaseWidget::FlagDetached) << "it left";
}

TEST_F(ProfileWindowTest, OkWithoutASelectedRowOnlyLeaves)
{
    AddProfiles({u"Ann", u"Bob"}, 0);
    // AddProfiles makes Ann current, so the choice is taken back before the window opens and looks
    // for a row to select.
    m_Profiles.SetCurrentProfile(nullptr);
    CProfileWindow& window = OpenWindow();
    ASSERT_TRUE(SelectedRows().empty());
    Press(window, "ok");
    EXPECT_EQ(m_Profiles.GetCurrentProfile(), nullptr);
    Run(700);
    EXPECT_TRUE(window.m_Flags & vx::gui::CBaseWidget::FlagDetached);
}

struct SDeleteCase
{
    std::vector<std::u16string_view> m_Names;
    // Both indices count from 0, unlike the current number in SCountCase.
    size_t m_Current;
    size_t m_Deleted;
    std::u16string m_NewCurrent;
    std::vector<std::u16string> m_Left;
};

// The profile goes only once another one is current, which stays subscribed to the hub; the menu hears of
// it with the new current profile in place.
TEST_F(ProfileWindowTest, DeletingSwitchesToAnotherProfileFirst)
{
    // Deleting the only profile leaves a new one named "Player". Deleting the current Bob passes
    // the choice to Ann, deleting the current Ann passes it to Bob, and deleting Cid, who is not
    // current, leaves Ann in place.
    const std::vector<SDeleteCase> cases = {
        {{u"Solo"}, 0, 0, u"Player", {u"Player"}},
        {{u"Ann", u"Bob", u"Cid"}, 1, 1, u"Ann", {u"Ann", u"Cid"}},
        {{u"Ann", u"Bob", u"Cid"}, 0, 0, u"Bob", {u"Bob", u"Cid"}},
        {{u"Ann", u"Bob", u"Cid"}, 0, 2, u"Ann", {u"Ann", u"Bob"}},
    };
    for (const SDeleteCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Names.size() << " profiles, deleting " << c.m_Deleted);
        m_Profiles.ClearProfiles();
        // Notes of an earlier case would otherwise satisfy the check for the event below.
        m_Parent->m_Notes.clear();
        for (const std::u16string_view name : c.m_Names)
            Add(name);
        m_Profiles.SetCurrentProfile(m_Profiles.GetProfile(c.m_Current));
        m_Profiles.SaveSettings();
        // The path is copied while the profile still exists, and the folder is asserted to be
        // there, so that its absence later proves the deletion.
        const std::filesystem::path doomedFolder(m_Profiles.GetProfile(c.m_Deleted)->GetFolder().Text());
        ASSERT_TRUE(std::filesystem::exists(doomedFolder));

        CProfileWindow& window = OpenWindow();
        Run(700);
        // The current profile's row is already selected when the window opens, and its "none"
        // button is disabled, so only another row needs the press.
        if (c.m_Deleted != c.m_Current)
            Press(*Row(c.m_Deleted), "none");
        Press(window, "delete");
        ASSERT_NO_FATAL_FAILURE(AnswerDelete(true));

        EXPECT_EQ(CurrentName(), c.m_NewCurrent);
        EXPECT_EQ(Names(), c.m_Left);
        EXPECT_FALSE(std::filesystem::exists(doomedFolder));
        EXPECT_TRUE(CGameEvents::Instance().DialogueFinished.IsSubscribed(m_Profiles.GetCurrentProfile()));
        ASSERT_FALSE(Heard("update_profile_info").empty());
        EXPECT_EQ(Heard("update_profile_info").back().m_Current, c.m_NewCurrent);
        EXPECT_EQ(RowCount(), c.m_Left.size());
        EXPECT_EQ(SelectedRows(), std::vector<std::u16string>{c.m_NewCurrent});
        m_Parent->CloseModal();
        m_Window = nullptr;
    }
}

TEST_F(ProfileWindowTest, NoToTheDeleteQuestionKeepsEveryProfile)
{
    AddProfiles({u"Ann", u"Bob"}, 1);
    CProfileWindow& window = OpenWindow();
    Run(700);
    Press(window, "delete");
    ASSERT_NO_FATAL_FAILURE(AnswerDelete(false));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
    EXPECT_EQ(CurrentName(), u"Bob");
    EXPECT_EQ(SelectedRows(), std::vector<std::u16string>{u"Bob"});
}

// A stored name rebuilds the rows and tells the menu; the new profile is the current one.
TEST_F(ProfileWindowTest, CreateAndRenameRebuildTheRowsAndTellTheMenu)
{
    AddProfiles({u"Ann"}, 0);
    CProfileWindow& window = OpenWindow();
    Run(700);
    Press(window, "create");
    auto* create = dynamic_cast<CEditProfileDialog*>(window.GetModal().Get());
    ASSERT_NE(create, nullptr);
    create->GetEdit()->SetText(u"Bob");
    // Cleared right before OK, so front() below is the first event the new name causes. It already
    // carries Bob, which proves that the profile became current before the menu was told.
    m_Parent->m_Notes.clear();
    Press(*create, "ok_button");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
    EXPECT_EQ(CurrentName(), u"Bob");
    EXPECT_EQ(SelectedRows(), std::vector<std::u16string>{u"Bob"});
    ASSERT_FALSE(Heard("update_profile_info").empty());
    EXPECT_EQ(Heard("update_profile_info").front().m_Current, u"Bob");
    // Gives the first dialog time to leave before the window is asked for its next modal.
    Run(700);

    Press(window, "rename");
    auto* rename = dynamic_cast<CEditProfileDialog*>(window.GetModal().Get());
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->GetEdit()->GetText(), u"Bob");
    rename->GetEdit()->SetText(u"Bea");
    Press(*rename, "ok_button");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bea"}));
    // The renamed profile keeps its second place, and its row shows the new name.
    EXPECT_EQ(Caption(*Row(1)), u"Bea");
}

} // namespace
} // namespace game::test
