/*
 * Feeds key, character and mouse calls straight to an edit widget and checks its text, caret,
 * selection and the events its parent receives. The fixture hangs the edit under a probe widget
 * that logs those events; a test calls Start to set a known state and empty the log, sends input,
 * then compares the state or counts log lines. Single key presses are covered by a table of before
 * and after states. The other tests cover sequences and set-ups that one row cannot express, such
 * as undo, dragging, focus, loading from XML and cloning.
 */
#include "vx/gui/EditWidget.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestFont.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/TestCursorHost.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/Window.h"
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CEditWidget;
using gui::ModifierCtrl;
using gui::ModifierShift;

// The test font advances 10 px a character; lines are 16 px high with a gap of 2.
class guiEditWidget : public testing::Test
{
protected:
    guiEditWidget()
    {
        m_Parent->AddChild(m_Edit);
        m_Edit->m_Font = &m_Font;
        // At 10 px a character the field holds 20 characters, so no text here reaches the right
        // edge. The single-line mouse tests press at y 20, half of the height.
        m_Edit->SetSize(200.0f, 40.0f);
    }

    // Sets by hand what loading multiline="true" also sets: the mode and top alignment. With the
    // text at the top, y 5 falls on the first line and y 23 on the second, which the click test
    // relies on.
    void MakeMultiline()
    {
        m_Edit->m_Multiline = true;
        m_Edit->m_VertAlign = graphics::TextFlags::Top;
        m_Edit->SetSize(200.0f, 100.0f);
    }
    // The text set, then the caret and the selection; the log starts empty.
    void Start(const std::u16string& text, int32_t cursor, int32_t selectionStart, int32_t selectionEnd)
    {
        // The text goes in first because the caret and the selection are held within its length.
        // The check after Select also shows that selecting does not move the caret: a row may put
        // the caret at 1 and select 1 to 3.
        m_Edit->SetText(text);
        m_Edit->SetCursorPos(cursor);
        m_Edit->Select(selectionStart, selectionEnd);
        ASSERT_EQ(m_Edit->GetCursor(), cursor);
        m_Log.clear();
    }
    // Returns whether the widget handled the key, which is not whether the text changed: Backspace
    // at the start returns true and erases nothing.
    bool Key(uint32_t key, uint32_t modifiers = 0) { return m_Edit->OnKeyDown(key, modifiers, 0, false); }
    // Sends one OnChar call for each UTF-16 unit and drops the results, so refused characters just
    // go missing from the text.
    void Type(std::u16string_view text)
    {
        for (const char16_t character : text)
            m_Edit->OnChar(character, 0, 0, false);
    }
    size_t Count(const std::string& event) const
    {
        // Matches the whole log line, including the id "edit" given in the constructor. The XML
        // tests repeat that id, so counting still works after a load; with another id every count
        // would be 0.
        return static_cast<size_t>(
            std::count(m_Log.begin(), m_Log.end(), "parent Event " + event + " from edit"));
    }
    void ExpectState(const std::u16string& text, int32_t cursor, int32_t start, int32_t end) const
    {
        // Both texts are compared as UTF-8 so that a failure prints readable strings. EXPECT is
        // used throughout, so one run reports every value that differs.
        EXPECT_EQ(misc::WideToUtf8(m_Edit->GetText()), misc::WideToUtf8(text));
        EXPECT_EQ(m_Edit->GetCursor(), cursor);
        EXPECT_EQ(m_Edit->GetSelectionStart(), start);
        EXPECT_EQ(m_Edit->GetSelectionEnd(), end);
    }

    // Declaration order matters: members are destroyed in reverse, so the edit and its parent go
    // before the log and the font whose addresses they were given, and the resource manager goes
    // last.
    CResourceManagerScope m_Manager;
    graphics::CFont m_Font = MakeTestFont();
    CProbeWidget::Log m_Log;
    misc::CPtr<CProbeWidget> m_Parent = CProbeWidget::Make(&m_Log, "parent");
    // Null textures are enough, since no test here draws the widget.
    misc::CPtr<CEditWidget> m_Edit = new CEditWidget(
        graphics::CImage(static_cast<graphics::CTexture*>(nullptr)),
        graphics::CImage(static_cast<graphics::CTexture*>(nullptr)), u"", gui::CInsets(), IdString("edit"));
};

// One key press with the state before and after it. Rows are filled by position, so a field added
// or moved here shifts every row of the table.
struct SKeyCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    bool multiline;
    std::u16string text;
    // The range is written low to high and the caret may stand at either end. Shift+Left with the
    // caret at 3 and 1 to 3 selected gives 1 to 2, while Shift+PageUp from 3 gives 0 to 3 with the
    // caret at 0.
    int32_t cursor, selectionStart, selectionEnd;
    uint32_t key, modifiers;
    bool handled;
    std::u16string expectedText;
    int32_t expectedCursor, expectedStart, expectedEnd;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SKeyCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const SKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

// The base fixture derives from plain testing::Test, so the parameter interface is mixed in here;
// that lets the TEST_F and TEST_P tests share one fixture.
class guiEditWidgetKeys : public guiEditWidget, public testing::WithParamInterface<SKeyCase>
{
};

TEST_P(guiEditWidgetKeys, EditAsTheTableSays)
{
    const SKeyCase& c = GetParam();
    if (c.multiline)
        MakeMultiline();
    Start(c.text, c.cursor, c.selectionStart, c.selectionEnd);
    EXPECT_EQ(Key(c.key, c.modifiers), c.handled);
    ExpectState(c.expectedText, c.expectedCursor, c.expectedStart, c.expectedEnd);
}

constexpr uint32_t Shift = ModifierShift;
constexpr uint32_t Ctrl = ModifierCtrl;

// Ctrl with an erasing key treats the delimiter differently in each direction. Ctrl+Backspace at
// the end of "ab-cd" takes the dash along and leaves "ab"; Ctrl+Delete at the start stops before
// it and leaves "-cd". Handled results differ on empty text too: Home and End return false, Ctrl+A
// returns true. Left with 1 to 3 selected and the caret at 3 goes to 2, one step from the caret,
// not to the selection's edge at 1.
INSTANTIATE_TEST_SUITE_P(
    Table, guiEditWidgetKeys,
    testing::Values(
        // Left and Right move from the caret and collapse the selection there.
        SKeyCase{"LeftCollapsesAtTheCaret", false, u"abcd", 3, 1, 3, gui::KeyLeft, 0, true, u"abcd", 2, 2, 2},
        SKeyCase{"RightCollapsesAtTheCaret", false, u"abcd", 1, 1, 3, gui::KeyRight, 0, true, u"abcd", 2, 2,
                 2},
        SKeyCase{"ShiftLeftAtTheStart", false, u"abc", 0, 0, 0, gui::KeyLeft, Shift, true, u"abc", 0, 0, 0},
        SKeyCase{"ShiftRightAtTheEnd", false, u"abc", 3, 1, 3, gui::KeyRight, Shift, true, u"abc", 3, 1, 3},
        SKeyCase{"ShiftRightExtends", false, u"abc", 1, 1, 1, gui::KeyRight, Shift, true, u"abc", 2, 1, 2},
        SKeyCase{"ShiftLeftShrinksFromTheEnd", false, u"abcd", 3, 1, 3, gui::KeyLeft, Shift, true, u"abcd", 2,
                 1, 2},
        // Above the first line the hit test finds nothing; below the last the caret goes to the end.
        SKeyCase{"UpOnTheFirstLine", false, u"abcd", 3, 3, 3, gui::KeyUp, 0, true, u"abcd", 0, 0, 0},
        SKeyCase{"DownOnTheLastLine", false, u"abcd", 1, 1, 1, gui::KeyDown, 0, true, u"abcd", 4, 4, 4},
        SKeyCase{"DownAfterAFinalLineFeed", true, u"ab\n", 3, 3, 3, gui::KeyDown, 0, true, u"ab\n", 3, 3, 3},
        SKeyCase{"UpAfterAFinalLineFeed", true, u"ab\n", 3, 3, 3, gui::KeyUp, 0, true, u"ab\n", 0, 0, 0},
        SKeyCase{"HomeAfterALeadingLineFeed", true, u"\nab", 3, 3, 3, gui::KeyHome, 0, true, u"\nab", 1, 1,
                 1},
        SKeyCase{"HomeOnEmptyText", false, u"", 0, 0, 0, gui::KeyHome, 0, false, u"", 0, 0, 0},
        SKeyCase{"EndOnEmptyText", false, u"", 0, 0, 0, gui::KeyEnd, 0, false, u"", 0, 0, 0},
        SKeyCase{"EndStopsAtTheLineFeed", true, u"ab\ncd", 1, 1, 1, gui::KeyEnd, Shift, true, u"ab\ncd", 2, 1,
                 2},
        SKeyCase{"ShiftPageUpSelectsToTheStart", false, u"abcd", 3, 3, 3, gui::KeyPageUp, Shift, true,
                 u"abcd", 0, 0, 3},
        SKeyCase{"PageDown", false, u"abcd", 1, 1, 1, gui::KeyPageDown, 0, true, u"abcd", 4, 4, 4},
        // Erasing.
        SKeyCase{"Backspace", false, u"abcd", 2, 2, 2, gui::KeyBackspace, 0, true, u"acd", 1, 1, 1},
        SKeyCase{"BackspaceAtTheStart", false, u"abcd", 0, 0, 0, gui::KeyBackspace, 0, true, u"abcd", 0, 0,
                 0},
        SKeyCase{"BackspaceErasesTheSelection", false, u"abcd", 3, 1, 3, gui::KeyBackspace, 0, true, u"ad", 1,
                 1, 1},
        SKeyCase{"CtrlBackspaceStopsAtPunctuation", false, u"ab-cd", 5, 5, 5, gui::KeyBackspace, Ctrl, true,
                 u"ab", 2, 2, 2},
        SKeyCase{"CtrlBackspaceStopsAtASpace", false, u"ab cd", 5, 5, 5, gui::KeyBackspace, Ctrl, true, u"ab",
                 2, 2, 2},
        SKeyCase{"CtrlBackspaceToTheStart", false, u"\u00E9t\u00E9", 3, 3, 3, gui::KeyBackspace, Ctrl, true,
                 u"", 0, 0, 0},
        SKeyCase{"Delete", false, u"abcd", 1, 1, 1, gui::KeyDelete, 0, true, u"acd", 1, 1, 1},
        SKeyCase{"DeleteAtTheEnd", false, u"abcd", 4, 4, 4, gui::KeyDelete, 0, true, u"abcd", 4, 4, 4},
        SKeyCase{"CtrlDeleteStopsAtPunctuation", false, u"ab-cd", 0, 0, 0, gui::KeyDelete, Ctrl, true, u"-cd",
                 0, 0, 0},
        SKeyCase{"CtrlDeleteStopsAtEmDash", false, u"ab\u2014cd", 0, 0, 0, gui::KeyDelete, Ctrl, true,
                 u"\u2014cd", 0, 0, 0},
        // Enter: a line feed in multi-line mode, nothing else in a single line.
        SKeyCase{"EnterInASingleLine", false, u"ab", 1, 1, 1, gui::KeyReturn, 0, true, u"ab", 1, 1, 1},
        SKeyCase{"EnterInMultipleLines", true, u"ab", 1, 1, 1, gui::KeyReturn, 0, true, u"a\nb", 2, 2, 2},
        // Ctrl with letters; no clipboard.
        SKeyCase{"CtrlA", false, u"abc", 1, 1, 1, 'A', Ctrl, true, u"abc", 3, 0, 3},
        SKeyCase{"CtrlAOnEmptyText", false, u"", 0, 0, 0, 'A', Ctrl, true, u"", 0, 0, 0},
        SKeyCase{"AWithoutCtrl", false, u"abc", 1, 1, 1, 'A', 0, false, u"abc", 1, 1, 1},
        SKeyCase{"CtrlC", false, u"abc", 3, 0, 3, 'C', Ctrl, false, u"abc", 3, 0, 3},
        SKeyCase{"CtrlX", false, u"abc", 3, 0, 3, 'X', Ctrl, false, u"abc", 3, 0, 3},
        SKeyCase{"CtrlV", false, u"abc", 3, 0, 3, 'V', Ctrl, false, u"abc", 3, 0, 3},
        SKeyCase{"Tab", false, u"abc", 3, 3, 3, gui::KeyTab, 0, false, u"abc", 3, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(guiEditWidget, EveryEditRaisesOneTextChanged)
{
    Start(u"", 0, 0, 0);
    Type(u"ab");
    EXPECT_EQ(Count("text_changed"), 2u);
    // Leaves "a" with the caret at 1. Left then moves the caret to 0, so the second Backspace is
    // handled but has nothing to erase and must raise no event.
    Key(gui::KeyBackspace);
    EXPECT_EQ(Count("text_changed"), 3u);
    Key(gui::KeyLeft);
    Key(gui::KeyBackspace); // nothing to erase
    EXPECT_EQ(Count("text_changed"), 3u);
}

struct STypedCase
{
    char16_t character;
    // True means that OnChar returns true, the character is stored and one text_changed is raised;
    // false means none of the three.
    bool taken;
};

// OnChar gets a single UTF-16 unit, so the two halves of a surrogate pair arrive separately and
// each is refused on its own.
TEST_F(guiEditWidget, TheDefaultFilterTakesLettersDigitsAndSpacesOfAnyScript)
{
    m_Edit->m_Font = nullptr; // the test font has ASCII glyphs only
    const STypedCase cases[] = {
        {u'a', true},
        {u'7', true},
        {u' ', true},
        {u'\u00E9', true},
        {u'\u4E2D', true},
        {u'\r', false},
        {u'\t', false},
        {u'\x1B', false},
        {u'\b', false},
        {u'\x01', false},
        {u'\n', false},
        {u'-', false},
        {u'\u00BF', false},
        {char16_t(0xD83D), false},
        {char16_t(0xDE00), false},
    };
    for (const STypedCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.character));
        // Empties the text and the log for each case; otherwise the sizes and counts of earlier
        // characters would add up.
        Start(u"", 0, 0, 0);
        EXPECT_EQ(m_Edit->OnChar(c.character, 0, 0, false), c.taken);
        EXPECT_EQ(m_Edit->GetText().size(), c.taken ? 1u : 0u);
        EXPECT_EQ(Count("text_changed"), c.taken ? 1u : 0u);
    }
}

TEST_F(guiEditWidget, AnInstalledFilterReplacesTheDefaultOne)
{
    // While installed, this filter alone decides: "a-b-" leaves "--", so even letters are refused.
    // An empty function brings the default back, after which "a" passes and "-" does not.
    m_Edit->SetCharFilter([](char16_t character) { return character == u'-'; });
    Type(u"a-b-");
    EXPECT_EQ(m_Edit->GetText(), u"--");
    m_Edit->SetCharFilter({});
    Type(u"a-");
    EXPECT_EQ(m_Edit->GetText(), u"--a");
}

TEST_F(guiEditWidget, ACharacterTheFontLacksIsRefused)
{
    Start(u"", 0, 0, 0);
    // The default filter takes this letter, as the table of typed characters shows with no font
    // set, so the refusal here comes from the missing glyph.
    EXPECT_FALSE(m_Edit->OnChar(u'\u00E9', 0, 0, false));
    EXPECT_TRUE(m_Edit->GetText().empty());
}

TEST_F(guiEditWidget, TheLargestLengthRefusesOnlyWithoutASelection)
{
    m_Edit->m_MaxChars = 3;
    Start(u"abc", 3, 3, 3);
    EXPECT_FALSE(m_Edit->OnChar(u'd', 0, 0, false));
    EXPECT_EQ(Count("text_changed"), 0u);
    // Typing over a selection frees room first: "abc" with "b" selected becomes "axc", still three
    // characters, with the caret after the new one.
    m_Edit->Select(1, 2);
    EXPECT_TRUE(m_Edit->OnChar(u'x', 0, 0, false));
    ExpectState(u"axc", 2, 2, 2);
    // SetText cuts to the limit, unlike loading from XML, which keeps an overlong text whole.
    m_Edit->SetText(u"abcdef");
    EXPECT_EQ(m_Edit->GetText(), u"abc");
}

TEST_F(guiEditWidget, UndoAndRedoWalkTheHistoryAndANewEditDropsWhatWasUndone)
{
    Start(u"", 0, 0, 0);
    Type(u"abc");
    // One undo for each typed character: "abc", "ab", "a", then empty.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Key('Z', Ctrl));
    ExpectState(u"", 0, 0, 0);
    EXPECT_TRUE(Key('Z', Ctrl)); // nothing left: still handled
    EXPECT_TRUE(Key('Y', Ctrl));
    ExpectState(u"a", 0, 0, 0); // the caret stays where it was
    // The redo left the caret at 0, so "x" lands in front of "a". This edit also drops the undone
    // "ab" and "abc", so the next Ctrl+Y is handled but changes nothing.
    Type(u"x");
    EXPECT_EQ(m_Edit->GetText(), u"xa");
    EXPECT_TRUE(Key('Y', Ctrl));
    EXPECT_EQ(m_Edit->GetText(), u"xa");
    EXPECT_FALSE(m_Edit->GetHistory().CanRedo());
}

// The 50 pushes run from 'A' to 'r' and only the newest 41 stay, so the oldest left is 'J', the
// tenth. The position counts the texts up to and including the current one, hence 40 undos from
// position 41.
TEST(guiEditUndoHistory, HoldsFortyOneTextsAndIgnoresARepeat)
{
    CEditWidget::UndoHistory history;
    for (int i = 0; i < 50; ++i)
        history.Push(std::u16string(1, static_cast<char16_t>(u'A' + i)));
    // Repeats the newest text. If it were stored, the size would still be 41, but 'J' would be
    // pushed out; the check of the oldest text is what catches that.
    history.Push(std::u16string(1, static_cast<char16_t>(u'A' + 49)));
    EXPECT_EQ(history.GetSize(), 41u);
    EXPECT_EQ(history.GetPosition(), 41u);
    size_t undos = 0;
    std::u16string oldest;
    while (history.CanUndo())
    {
        oldest = history.Undo();
        ++undos;
    }
    EXPECT_EQ(undos, 40u);
    EXPECT_EQ(oldest, std::u16string(1, static_cast<char16_t>(u'A' + 9)));
}

// The selection of an earlier, longer text is held within the new one, so the next erase stays inside it.
TEST_F(guiEditWidget, ReplacingTheTextKeepsTheSelectionWithinIt)
{
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and the braced list could not be deduced.
    const auto replacements = {+[](CEditWidget& edit) { edit.SetText(u"ab"); },
                               +[](CEditWidget& edit) { edit.SetTextKeepCursor(u"ab"); }};
    for (const auto replace : replacements)
    {
        // The caret at 6 and the selection 4 to 6 both lie beyond the two characters of "ab", so
        // all of them must come back to 2.
        Start(u"abcdef", 6, 4, 6);
        replace(*m_Edit);
        ExpectState(u"ab", 2, 2, 2);
        EXPECT_TRUE(Key(gui::KeyBackspace));
        EXPECT_EQ(m_Edit->GetText(), u"a");
    }
    Start(u"ab", 2, 2, 2);
    Type(u"cdef");
    // Undo replaces the text too. After three steps "abcdef" is "abc", and the selection 4 to 6
    // must shrink to an empty one at 3, so that Backspace erases just "c".
    m_Edit->Select(4, 6);
    Key('Z', Ctrl); // "abcde"
    Key('Z', Ctrl); // "abcd"
    Key('Z', Ctrl); // "abc"
    ExpectState(u"abc", 3, 3, 3);
    EXPECT_TRUE(Key(gui::KeyBackspace));
    EXPECT_EQ(m_Edit->GetText(), u"ab");
}

// A loaded text is not cut; typing over its selection erases it as an edit, then refuses the character.
TEST_F(guiEditWidget, TypingIntoAnOverlongLoadedTextCommitsTheErase)
{
    const CGuiXml xml(R"(<edit_widget id="edit" text="abcdef" max_chars="3"/>)");
    // Start is not used here because its SetText would cut the text to three characters; the log
    // is therefore cleared by hand below.
    m_Edit->LoadFromXml(xml.Element(), xml.Templates());
    m_Edit->Select(0, 2);
    m_Log.clear();
    EXPECT_FALSE(m_Edit->OnChar(u'x', 0, 0, false));
    // Erasing "ab" leaves "cdef", still over the limit of 3, so it loses its last character as
    // well. The text is then full and "x" is refused, yet the erase stands with one event and one
    // history entry.
    EXPECT_EQ(m_Edit->GetText(), u"cde");
    EXPECT_EQ(Count("text_changed"), 1u);
    EXPECT_EQ(m_Edit->GetHistory().GetSize(), 1u);
    EXPECT_EQ(m_Edit->GetSelectionStart(), m_Edit->GetSelectionEnd());
}

TEST_F(guiEditWidget, AClickOnALineFeedsRightHalfLeavesTheCaretBeforeIt)
{
    MakeMultiline();
    Start(u"ab\ncd", 0, 0, 0);
    // Far to the right of "ab" the press hits the line feed at index 2. Putting the caret after it
    // would move the caret to the second line, so it stays at 2. On the last line the same x gives
    // the end of the text, 5.
    m_Edit->OnMouseDown({150, 5}, 0, 0, false);
    EXPECT_EQ(m_Edit->GetCursor(), 2);
    m_Edit->OnMouseDown({150, 23}, 0, 0, false);
    EXPECT_EQ(m_Edit->GetCursor(), 5);
    // "b" covers x 10 to 20 with its middle at 15, so 16 puts the caret after it and 12 before it.
    m_Edit->OnMouseDown({16, 5}, 0, 0, false); // right half of "b"
    EXPECT_EQ(m_Edit->GetCursor(), 2);
    m_Edit->OnMouseDown({12, 5}, 0, 0, false); // left half of "b"
    EXPECT_EQ(m_Edit->GetCursor(), 1);
}

TEST_F(guiEditWidget, DraggingSelectsFromThePressAndTheReleaseEndsIt)
{
    Start(u"abcdef", 0, 0, 0);
    // x 12 is the left half of the second character, so the press anchors at 1. Dragging to 42
    // gives 4 and selects 1 to 4; dragging back to 2 gives 0 and turns the range into 0 to 1
    // around the same anchor.
    m_Edit->OnMouseDown({12, 20}, 0, 0, false);
    m_Edit->OnMouseMove({42, 20}, 0, true);
    ExpectState(u"abcdef", 4, 1, 4);
    m_Edit->OnMouseMove({2, 20}, 0, true);
    ExpectState(u"abcdef", 0, 0, 1);
    m_Edit->OnMouseUp({2, 20}, 0, 0, true);
    m_Edit->OnMouseMove({52, 20}, 0, true);
    ExpectState(u"abcdef", 0, 0, 1);

    // With true as its last argument OnMouseMove leaves the mouse cursor alone, though the drags
    // above passed true and still selected. The pointer is set first so that the later change to
    // the text cursor shows.
    TestCursors().SetCurrentCursor(gui::CCursorManager::CursorPointer);
    m_Edit->OnMouseMove({52, 20}, 0, true);
    EXPECT_EQ(TestCursors().GetCurrentCursor(), gui::CCursorManager::CursorPointer);
    m_Edit->OnMouseMove({52, 20}, 0, false); // over the field
    EXPECT_EQ(TestCursors().GetCurrentCursor(), gui::CCursorManager::CursorText);
}

TEST_F(guiEditWidget, FocusShowsTheCaretAndLosingItCollapsesTheSelection)
{
    const misc::CPtr<gui::CWindow> window = new gui::CWindow();
    // Focus is taken and dropped through the window, so the parent has to hang under one. The test
    // holds the window in a local, which goes before the fixture's members.
    window->AddChild(m_Parent);
    Start(u"abcdef", 4, 1, 4);
    EXPECT_TRUE(m_Edit->GetCaret()->m_Flags & gui::CBaseWidget::FlagHidden);
    // x 42 maps to index 4, where the caret already stands, so the Shift click extends the
    // selection to the same place and 1 to 4 is kept while focus arrives.
    m_Edit->OnMouseDown({42, 20}, 0, ModifierShift, false);
    EXPECT_TRUE(m_Edit->m_Focused);
    EXPECT_EQ(Count("got_focus"), 1u);
    EXPECT_FALSE(m_Edit->GetCaret()->m_Flags & gui::CBaseWidget::FlagHidden);
    ExpectState(u"abcdef", 4, 1, 4);

    Key(gui::KeyReturn); // already focused: nothing changes
    EXPECT_EQ(Count("got_focus"), 1u);
    EXPECT_EQ(Count("lost_focus"), 0u);

    window->SetFocus(nullptr);
    EXPECT_EQ(Count("lost_focus"), 1u);
    EXPECT_TRUE(m_Edit->GetCaret()->m_Flags & gui::CBaseWidget::FlagHidden);
    // The selection collapses to the caret at 4, not to its start at 1.
    ExpectState(u"abcdef", 4, 4, 4);
}

TEST_F(guiEditWidget, TheCaretStandsAfterTheCharacterBeforeIt)
{
    MakeMultiline();
    m_Edit->GetCaret()->SetSize(2.0f, 10.0f);
    Start(u"ab\ncd", 2, 2, 2);
    const core::CVector2 afterB = m_Edit->GetCaret()->m_Position;
    // Index 3 follows the line feed, so the caret must stand at the start of line two, at the same
    // x as index 0.
    m_Edit->SetCursorPos(3);
    const core::CVector2 lineTwo = m_Edit->GetCaret()->m_Position;
    m_Edit->SetCursorPos(0);
    const core::CVector2 start = m_Edit->GetCaret()->m_Position;
    EXPECT_EQ(lineTwo.X, start.X);
    EXPECT_EQ(lineTwo.Y - start.Y, 16.0f); // one line step below
    EXPECT_EQ(afterB.Y, start.Y);
    // Two characters advance 20 px. The bound of 15 rules out a caret standing after only one, at
    // 10, and leaves some room for how the caret is set against the text.
    EXPECT_GT(afterB.X, start.X + 15.0f);
}

TEST_F(guiEditWidget, TextInsetsBeyondAnyScreenKeepTheCaretFinite)
{
    MakeMultiline();
    // Each value lies outside the int32_t range, 3e9 being past 2147483647, so the caret position
    // has to stay finite even where a conversion to an integer could not hold the inset.
    for (const float inset : {1e20f, -1e20f, 3e9f})
    {
        SCOPED_TRACE(inset);
        m_Edit->m_TextInsets.m_Top = inset;
        m_Edit->m_TextInsets.m_Left = inset;
        for (const std::u16string& text : {std::u16string(), std::u16string(u"ab\ncd")})
        {
            Start(text, 0, 0, 0);
            m_Edit->SetCursorPos(static_cast<int32_t>(text.size()));
            EXPECT_TRUE(std::isfinite(m_Edit->GetCaret()->m_Position.Y));
        }
    }
}

TEST_F(guiEditWidget, WithoutAFontTheCaretStaysAtTheOriginAndLinesDoNotMove)
{
    m_Edit->m_Font = nullptr;
    Start(u"ab\ncd", 4, 4, 4);
    EXPECT_EQ(m_Edit->GetCaret()->m_Position, core::CVector2());
    // Up is still handled but the caret stays at 4, although CharIndexAt answers 0 without a font;
    // moving there would lose the user's place.
    EXPECT_TRUE(Key(gui::KeyUp));
    EXPECT_EQ(m_Edit->GetCursor(), 4);
    EXPECT_EQ(m_Edit->CharIndexAt({50, 5}), 0);
}

TEST_F(guiEditWidget, LoadingAgainReplacesTheBackAndTheCaret)
{
    const CGuiXml xml(R"(<edit_widget id="edit" edit_template="plain" text="hi" multiline="true"/>)",
                      R"(<GUITemplates><edit_template id="plain" justification="right">)"
                      R"(<named_object name="insets"><insets left="3" top="4"/></named_object>)"
                      R"(</edit_template></GUITemplates>)");
    m_Edit->LoadFromXml(xml.Element(), xml.Templates());
    // The second load must replace the parts of the first. If they were added again, the child
    // count would be more than the two of back and caret.
    m_Edit->LoadFromXml(xml.Element(), xml.Templates());
    ASSERT_EQ(m_Edit->m_Children.size(), 2u);
    EXPECT_EQ(m_Edit->m_Children[0]->m_Parent, m_Edit.Get());
    EXPECT_EQ(m_Edit->FindChild(IdString("__vx_edit_widget_back"), false).Get(), m_Edit->GetBack().Get());
    EXPECT_EQ(m_Edit->FindChild(IdString("__vx_edit_widget_cursor"), false).Get(), m_Edit->GetCaret().Get());
    EXPECT_EQ(m_Edit->GetText(), u"hi");
    EXPECT_EQ(m_Edit->GetCursor(), 2);
    EXPECT_TRUE(m_Edit->m_Multiline);
    // The template sets only the horizontal justification; top alignment follows from multiline.
    EXPECT_EQ(m_Edit->m_VertAlign, graphics::TextFlags::Top);
    EXPECT_EQ(m_Edit->m_HorzAlign, graphics::TextFlags::Right);
    EXPECT_EQ(m_Edit->m_TextInsets.m_Left, 3.0f);
    EXPECT_EQ(m_Edit->m_TextInsets.m_Top, 4.0f);
    EXPECT_EQ(m_Edit->m_TextColor, core::CColor(0, 0, 0, 0)); // no colour attributes: invisible text
    // A loaded text is a starting point and not an edit, so there is nothing to undo back past it.
    EXPECT_FALSE(m_Edit->GetHistory().CanUndo());
    EXPECT_EQ(m_Edit->GetHistory().GetSize(), 0u);
}

TEST_F(guiEditWidget, AMaxCharsThatIsNoCountKeepsTheLimitWithALogLine)
{
    struct SCase
    {
        const char* value;
        uint32_t expected;
        bool logged;
    };
    for (const SCase& c :
         {SCase{"9", 9, false}, SCase{"", 0, false}, SCase{"-3", 5, true}, SCase{"14 letters", 5, true}})
    {
        SCOPED_TRACE(c.value);
        // Set again for each case because the widget is reused. 5 differs from every number in the
        // values, so a kept limit cannot be mistaken for a parsed one: "14 letters" must not be
        // read as 14.
        m_Edit->m_MaxChars = 5;
        // A new capture for each case, so that the warning of one does not count for the next.
        const CLogCapture log;
        const CGuiXml xml(std::string(R"(<edit_widget id="edit" max_chars=")") + c.value + "\"/>");
        m_Edit->LoadFromXml(xml.Element(), xml.Templates());
        EXPECT_EQ(m_Edit->m_MaxChars, c.expected);
        EXPECT_EQ(log.CountAtLeast(misc::LogWarning), c.logged ? 1u : 0u);
    }
}

TEST_F(guiEditWidget, ACloneFindsItsOwnParts)
{
    const CGuiXml xml(R"(<edit_widget id="edit"/>)");
    m_Edit->LoadFromXml(xml.Element(), xml.Templates());
    Start(u"abc", 3, 3, 3);
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*m_Edit);
    const auto& edit = static_cast<const CEditWidget&>(*copy);
    EXPECT_EQ(edit.GetText(), u"abc");
    // The text is copied but the editing state is not: the caret starts at 0 although the original
    // stands at 3, and the history is empty.
    EXPECT_EQ(edit.GetCursor(), 0);
    ASSERT_TRUE(edit.GetBack());
    ASSERT_TRUE(edit.GetCaret());
    // The copy must point to its own caret child. With a shared one, moving the caret in the copy
    // would move it in the original.
    EXPECT_NE(edit.GetCaret(), m_Edit->GetCaret());
    EXPECT_EQ(edit.GetCaret()->m_Parent, copy.Get());
    EXPECT_EQ(edit.GetHistory().GetSize(), 0u);
}

// Only a widget with a layout box copies its children; a copy without parts still edits.
TEST_F(guiEditWidget, ACopyWithoutPartsStillEdits)
{
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*m_Edit);
    auto& edit = static_cast<CEditWidget&>(*copy);
    // This edit was never loaded from XML, so its copy has no caret. Typing places the caret and
    // focus shows it, so both calls below have to cope with a null one.
    EXPECT_FALSE(edit.GetCaret());
    edit.OnChar(u'a', 0, 0, false);
    edit.SetFocused(true);
    EXPECT_EQ(edit.GetText(), u"a");
}

} // namespace
} // namespace vx::test
