/*
 * Runs an editable text field: typed characters, keys and pointer input change one UTF-16 string
 * together with a caret index and an ordered selection range. Edits end in AssignText, which
 * applies the length limit and records history, followed by CommitText, which places the caret,
 * raises the change event and refits the scroll bars. Layout questions go to the measuring text
 * render with the same rectangle and alignment flags that drawing uses, so caret, hit tests and
 * glyphs agree. Both scroll bars are optional, and their values shift that rectangle. Background,
 * caret and bars are child widgets with fixed ids, by which a cloned field finds its own copies.
 */
#include "vx/gui/EditWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/MeasuringTextRender.h"
#include "vx/graphics/RenderContext.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/TextRender.h"
#include "vx/graphics/Texture.h"
#include "vx/gui/CursorManager.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/PartDependencies.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/misc/AsciiCase.h"
#include "vx/misc/CharClass.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace vx::gui
{
namespace
{

const IdString s_BackId("__vx_edit_widget_back");
const IdString s_CaretId("__vx_edit_widget_cursor");
const IdString s_HorzScrollId("__vx_edit_widget_horiz_scroll");
const IdString s_VertScrollId("__vx_edit_widget_vert_scroll");

const IdString s_TemplateKey("edit_template");
const IdString s_TextKey("text");
const IdString s_MaxCharsKey("max_chars");
const IdString s_MultilineKey("multiline");
const IdString s_JustificationKey("justification");
const IdString s_TextColorKey("color_text");
const IdString s_SelectedTextColorKey("color_selected_text");
const IdString s_SelectionColorKey("color_selection");
const IdString s_InsetsKey("insets");
const IdString s_CaretImageKey("cursor_image");
const IdString s_BackImageKey("back_image");
const IdString s_HorzScrollKey("horz_scroll");
const IdString s_VertScrollKey("vert_scroll");
const IdString s_HorzScrollChild("horizontal_scroll");
const IdString s_VertScrollChild("vertical_scroll");

// Pixels an end button of a bar scrolls.
constexpr float kScrollButtonStep = 20.0f;

constexpr std::string_view s_TextChanged = "text_changed";
constexpr std::string_view s_GotFocus = "got_focus";
constexpr std::string_view s_LostFocus = "lost_focus";

constexpr char16_t s_LineFeed = u'\n';

// A word that is not in this table leaves the alignment the widget already has.
constexpr std::array<std::pair<std::string_view, uint32_t>, 3> s_Justifications{{
    {"left", graphics::TextFlags::Left},
    {"right", graphics::TextFlags::Right},
    {"center", graphics::TextFlags::Center},
}};

int32_t Truncate(float value)
{
    return misc::SaturateToInt32(value, 0);
}

// Text rectangles hold their corners within this, far beyond any screen, so that caret and line arithmetic
// on them (sums of a few line heights and glyph widths) stays within int32 for insets from data.
constexpr int32_t kTextCoordinateLimit = 1 << 29;

int32_t TextCoordinate(float value)
{
    // The limit is 536870912, so even three such values add up to 1610612736, still below the
    // int32 maximum of 2147483647.
    return std::clamp(Truncate(value), -kTextCoordinateLimit, kTextCoordinateLimit);
}

// Where a word scan of Ctrl+Backspace and Ctrl+Delete stops.
bool EndsWord(char16_t character)
{
    // The stopping character is tested by the callers' loops after one character has been taken,
    // so a space or punctuation mark next to the caret can still be erased.
    return character == u' ' || misc::CCharClass::Instance().IsPunct(character);
}

} // namespace

// --- UndoHistory ---

void CEditWidget::UndoHistory::Push(const std::u16string& text)
{
    // m_Position counts the texts up to and including the current one, which is therefore at
    // m_Position - 1. Undo and Redo results come back here through AssignText; this test
    // recognises them and keeps the redo texts. With "a", "ab", "abc" at position 3, Undo gives
    // "ab" at position 2, and pushing "ab" again changes nothing.
    if (m_Position != 0 && m_Texts[m_Position - 1] == text)
        return;
    // A new edit after an undo discards the texts that could have been redone.
    m_Texts.resize(m_Position);
    // The size is compared before the new text is added, so up to Limit + 1 texts are held: the
    // current one and Limit earlier ones.
    if (m_Texts.size() > Limit)
        m_Texts.pop_front();
    m_Texts.push_back(text);
    m_Position = m_Texts.size();
}

// Needs at least two texts up to the current position, or the index would wrap below zero;
// OnKeyDown asks CanUndo first. The result refers into the history, so the caller copies it before
// assigning it.
const std::u16string& CEditWidget::UndoHistory::Undo()
{
    --m_Position;
    return m_Texts[m_Position - 1];
}

// Needs a text after the current position, which OnKeyDown checks with CanRedo.
const std::u16string& CEditWidget::UndoHistory::Redo()
{
    ++m_Position;
    return m_Texts[m_Position - 1];
}

// --- Construction ---

CEditWidget::CEditWidget() : CEditWidget(NoImage(), NoImage(), std::u16string(), CInsets(), IdString()) {}

CEditWidget::CEditWidget(const graphics::CImage& back, const graphics::CImage& caret,
                         const std::u16string& text, const CInsets& textInsets, const IdString& id)
    : CWidget(id, 0, EventMouseMove | EventMouseUp), m_TextInsets(textInsets), m_Text(text)
{
    const misc::CPtr<CImageWidget> backPart = MakeImagePart(back, s_BackId);
    // The image's size is read before AttachBack, which sets the part's size to zero.
    const core::CVector2 size = backPart->GetSize();
    AttachBack(backPart);
    SetSize(size.X, size.Y);
    ReplacePart(m_Caret, MakeImagePart(caret, s_CaretId));
    SetCursorPos(0);
    ShowCaret(false);
}

// The child part pointers are left out on purpose of the initializer list: they would refer to the
// other widget's children. OnCloned sets them.
CEditWidget::CEditWidget(const CEditWidget& other)
    : CWidget(other), m_Font(other.m_Font), m_HorzAlign(other.m_HorzAlign), m_VertAlign(other.m_VertAlign),
      m_TextInsets(other.m_TextInsets), m_MaxChars(other.m_MaxChars), m_TextColor(other.m_TextColor),
      m_SelectedTextColor(other.m_SelectedTextColor), m_SelectionColor(other.m_SelectionColor),
      m_Multiline(other.m_Multiline), m_Text(other.m_Text)
{
}

CEditWidget::~CEditWidget() = default;

void CEditWidget::OnCloned(const CBaseWidget& /*source*/)
{
    m_Back = FindPart<CImageWidget>(s_BackId);
    m_Caret = FindPart<CImageWidget>(s_CaretId);
    m_HorzScroll = FindPart<CScrollWidget>(s_HorzScrollId);
    m_VertScroll = FindPart<CScrollWidget>(s_VertScrollId);
    // Comes after the lookups, because it positions the caret part that was just found.
    SetCursorPos(0);
}

// Drops the earlier part first, so the widget does not keep two children for one role.
template <typename T> void CEditWidget::ReplacePart(misc::CPtr<T>& held, const misc::CPtr<T>& part)
{
    DropPart(held);
    held = part;
    AddChild(part);
}

template <typename T> void CEditWidget::DropPart(misc::CPtr<T>& held)
{
    if (!held)
        return;
    // The child is taken out while the pointer still names it; clearing first would leave nothing
    // to remove.
    TakeChild(held);
    held = nullptr;
}

void CEditWidget::AttachBack(const misc::CPtr<CImageWidget>& back)
{
    back->GetImage().m_Flags |= graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
    back->SetSize(0.0f, 0.0f);
    back->m_Anchors = AnchorAll;
    ReplacePart(m_Back, back);
}

bool CEditWidget::DefaultCharFilter(char16_t character)
{
    // Line feeds pass here whatever the mode; OnChar turns them away in a single-line field.
    // Punctuation is refused unless a filter has been set.
    return character == u' ' || character == s_LineFeed || misc::CCharClass::Instance().IsAlnum(character);
}

// --- Text ---

void CEditWidget::AssignText(const std::u16string& text)
{
    // The argument may be m_Text itself, as after EraseSelection, and self-assignment then leaves
    // the string as it is.
    m_Text = text;
    // A limit of 0 means no limit. The cut comes before the history entry, so the history holds
    // what the field really shows: with a limit of 5, "abcdefg" is stored as "abcde".
    if (m_MaxChars != 0 && m_Text.size() > m_MaxChars)
        m_Text.resize(m_MaxChars);
    m_History.Push(m_Text);
    // The ends may lie beyond a shorter text: the next erase must stay inside it.
    m_SelectionStart = std::clamp(m_SelectionStart, 0, Length());
    m_SelectionEnd = std::clamp(m_SelectionEnd, 0, Length());
}

void CEditWidget::SetText(const std::u16string& text)
{
    AssignText(text);
    CommitText(Length());
}

void CEditWidget::SetTextKeepCursor(const std::u16string& text)
{
    AssignText(text);
    // The caret index may lie beyond a shorter text at this moment, for example 8 in a text of 5
    // after an undo; SetCursorPos brings it to 5.
    CommitText(m_Cursor);
}

void CEditWidget::CommitText(int32_t cursor)
{
    // The caret is made valid before the event is raised, so handlers see an index inside the new
    // text.
    SetCursorPos(cursor, false);
    RaiseChanged();
    if (!m_HorzScroll && !m_VertScroll)
        return;
    // Scrolled only within the ranges of the new text: a longer text may scroll further.
    FitScrollBars();
    // Reads m_Cursor again instead of the argument, since a handler of the change event may have
    // moved the caret.
    SetCursorPos(m_Cursor, true);
}

void CEditWidget::FitScrollBars()
{
    if (!m_Font || (!m_HorzScroll && !m_VertScroll))
        return;
    const graphics::CTextRect area = GetTextRect();
    // The empty line after a final line feed holds the caret, so it counts.
    std::u16string laidOut = m_Text;
    // "ab\n" is measured as "ab\n\n", the same trick MeasureCaret uses to get a rectangle on the
    // last, empty line.
    if (!laidOut.empty() && laidOut.back() == s_LineFeed)
        laidOut.push_back(s_LineFeed);
    graphics::CTextSize extent;
    // When measuring fails, the bars keep their earlier ranges.
    if (!graphics::MeasuringTextRender().GetTextSize(
            *m_Font, laidOut.c_str(), static_cast<uint32_t>(laidOut.size()), area, AlignFlags(), extent))
        return;
    const auto fit = [](CScrollWidget* bar, int32_t range, int32_t page)
    {
        if (!bar)
            return;
        // The value is read before the range and page change and set again afterwards, so the
        // scroll position is applied to the new range. The range is the full text extent and the
        // page the visible part: text 900 wide in an area of 300 gives 900 and 300.
        const float value = bar->m_Value;
        bar->SetMaxValue(static_cast<float>(range));
        bar->SetPageSize(static_cast<float>(page));
        bar->SetValue(value);
    };
    fit(m_HorzScroll.Get(), extent.width, area.width);
    fit(m_VertScroll.Get(), extent.height, area.height);
}

void CEditWidget::RaiseChanged()
{
    RaiseEvent(s_TextChanged);
}

// --- Caret and selection ---

CEditWidget::SScrollRoom CEditWidget::ScrollRoom() const
{
    // Each bar takes room across its own direction: the horizontal one costs height, the vertical
    // one costs width. A missing bar leaves its pair at the defaults.
    SScrollRoom room;
    if (m_HorzScroll)
    {
        room.horzValue = m_HorzScroll->m_Value;
        room.horzHeight = m_HorzScroll->GetSize().Y;
    }
    if (m_VertScroll)
    {
        room.vertValue = m_VertScroll->m_Value;
        room.vertWidth = m_VertScroll->GetSize().X;
    }
    return room;
}

// Gives x, y, width and height in widget coordinates. Scrolling moves the origin and leaves the
// size alone: a left inset of 4 with a scroll value of 30 puts x at -26, while a width of 200 with
// insets of 4 and 4 and a bar 16 wide leaves 176.
graphics::CTextRect CEditWidget::GetTextRect() const
{
    const core::CVector2& size = GetSize();
    const SScrollRoom room = ScrollRoom();
    return {TextCoordinate(m_TextInsets.m_Left - room.horzValue),
            TextCoordinate(m_TextInsets.m_Top - room.vertValue),
            TextCoordinate(size.X - m_TextInsets.m_Left - m_TextInsets.m_Right - room.vertWidth),
            TextCoordinate(size.Y - m_TextInsets.m_Top - m_TextInsets.m_Bottom - room.horzHeight)};
}

// Returns false without a font and then leaves the output untouched.
bool CEditWidget::CharRect(const std::u16string& text, int32_t index, graphics::CTextRect& out) const
{
    if (!m_Font)
        return false;
    return graphics::MeasuringTextRender().GetCharRect(
        *m_Font, text.c_str(), static_cast<uint32_t>(text.size()), GetTextRect(), AlignFlags(), index, out);
}

// Chooses the character whose edge marks the caret. Usually that is the right edge of the one
// before it: in "ab\ncd", caret 2 uses index 1. After a line feed that edge would be on the wrong
// line, so caret 3 uses the left edge of index 3. At the end of "ab\n" no such character exists,
// so a line feed is appended to the measured copy, not to m_Text.
CEditWidget::SCaretMeasure CEditWidget::MeasureCaret() const
{
    SCaretMeasure measure{m_Text, std::max(m_Cursor - 1, 0), m_Cursor == 0};
    if (m_Cursor > 0 && m_Text[m_Cursor - 1] == s_LineFeed)
    {
        measure.index = m_Cursor;
        measure.lineStart = true;
        if (m_Cursor == Length())
            measure.text.push_back(s_LineFeed);
    }
    return measure;
}

void CEditWidget::SetCursorPos(int32_t position, bool scrollIntoView)
{
    // Moves the caret alone; callers adjust the selection through Select or ApplyAnchor.
    m_Cursor = std::clamp(position, 0, Length());
    if (!m_Font)
    {
        if (m_Caret)
            m_Caret->SetPosition(0.0f, 0.0f);
        return;
    }
    graphics::CTextRect rect;
    if (m_Text.empty())
    {
        // Empty text has no character to measure, so a space stands in to give the line position
        // and height.
        CharRect(u" ", 0, rect);
        PlaceCaret(static_cast<float>(rect.x), static_cast<float>(rect.y + rect.height / 2));
        return;
    }
    const SCaretMeasure measure = MeasureCaret();
    CharRect(measure.text, measure.index, rect);
    if (scrollIntoView && (m_HorzScroll || m_VertScroll))
    {
        const graphics::CTextRect area = GetTextRect();
        ScrollSpanIntoView(m_HorzScroll.Get(), rect.x, rect.width, Truncate(m_TextInsets.m_Left), area.width);
        ScrollSpanIntoView(m_VertScroll.Get(), rect.y, rect.height, Truncate(m_TextInsets.m_Top),
                           area.height);
        // Scrolling has moved the text rectangle, so the rectangle measured before it is out of
        // date.
        CharRect(measure.text, measure.index, rect);
    }
    const int32_t x = measure.lineStart ? rect.x : rect.x + rect.width;
    PlaceCaret(static_cast<float>(x), static_cast<float>(rect.y + rect.height / 2));
}

// Moves the bar by just the distance by which the span sticks out. With start 4 and area 100, a
// span at 110 of length 8 ends at 118 against a limit of 104, so the value grows by 14; a span at
// -6 lowers it by 10. Caret 0 goes right back to zero.
void CEditWidget::ScrollSpanIntoView(CScrollWidget* bar, int32_t first, int32_t length, int32_t start,
                                     int32_t area)
{
    if (!bar)
        return;
    if (m_Cursor == 0)
        bar->SetValue(0.0f);
    else if (first < start)
        bar->SetValue(bar->m_Value + static_cast<float>(first - start));
    else if (first + length > start + area)
        bar->SetValue(bar->m_Value + static_cast<float>(first + length - start - area));
}

void CEditWidget::PlaceCaret(float x, float y)
{
    if (!m_Caret)
        return;
    const core::CVector2& size = m_Caret->GetSize();
    // Takes off half the image size, so the caret is centred on the given point.
    m_Caret->SetPosition(x - size.X * 0.5f, y - size.Y * 0.5f);
}

// Accepts the ends in either order and stores them sorted, which EraseSelection relies on for a
// length that is not negative. A caret already at one of the ends stays there, so a selection can
// grow leftwards with the caret at its start.
void CEditWidget::Select(int32_t a, int32_t b)
{
    a = std::clamp(a, 0, Length());
    b = std::clamp(b, 0, Length());
    m_SelectionStart = std::min(a, b);
    m_SelectionEnd = std::max(a, b);
    if (m_Cursor != m_SelectionStart && m_Cursor != m_SelectionEnd)
        SetCursorPos(m_SelectionEnd);
}

// Returns a caret position from 0 to the text length, not a character index. The point is in
// widget coordinates, as are the rectangles from CharRect.
int32_t CEditWidget::CharIndexAt(const Point& point) const
{
    if (!m_Font)
        return 0;
    const SScrollRoom room = ScrollRoom();
    // Summed wide, as far out as insets from data may put the point, then held like the text rectangle.
    const auto held = [](int64_t value)
    { return static_cast<int32_t>(std::clamp<int64_t>(value, -kTextCoordinateLimit, kTextCoordinateLimit)); };
    // Turns the point into a distance from the start of the text: x 50 with an inset of 4 and a
    // scroll value of 30 gives 76.
    const int32_t x = held(int64_t{point.m_X} - Truncate(m_TextInsets.m_Left) + Truncate(room.horzValue));
    const int32_t y = held(int64_t{point.m_Y} - Truncate(m_TextInsets.m_Top) + Truncate(room.vertValue));
    int32_t index = -1;
    bool before = false;
    graphics::MeasuringTextRender().HitTest(*m_Font, m_Text.c_str(), static_cast<uint32_t>(m_Text.size()),
                                            GetTextRect(), AlignFlags(), x, y, index, before);
    if (index < 0)
        return 0;
    if (index >= Length())
        return Length();
    // A hit on the far half of a line feed still stays in front of it; index + 1 would put the
    // caret on the next line.
    if (before || (m_Multiline && m_Text[index] == s_LineFeed))
        return index;
    return index + 1;
}

void CEditWidget::CollapseEmptySelection()
{
    // SetCursorPos does not touch the selection, so an empty one may lag behind the caret. It is
    // brought along here before it serves as the anchor of a new selection.
    if (!HasSelection())
        m_SelectionStart = m_SelectionEnd = m_Cursor;
}

// Without Shift the selection collapses to the caret. With Shift the end where the caret was
// follows it and the other end is the anchor. For selection 2 to 5 with the caret at 5, moving to
// 4 gives 2 to 4, and moving to 0 crosses the anchor and gives 0 to 2.
void CEditWidget::ApplyAnchor(bool caretWasAtStart, uint32_t modifiers)
{
    if (!(modifiers & ModifierShift))
        Select(m_Cursor, m_Cursor);
    else if (caretWasAtStart)
        Select(m_Cursor, m_SelectionEnd);
    else
        Select(m_SelectionStart, m_Cursor);
}

// caretWasAtStart must be worked out before this call, since the first step already overwrites the
// caret.
void CEditWidget::MoveCaret(int32_t position, uint32_t modifiers, bool caretWasAtStart)
{
    SetCursorPos(position);
    ApplyAnchor(caretWasAtStart, modifiers);
}

// Finds the neighbouring line by hit testing a point in its vertical middle. With line height 16,
// gap 2 and the current line at y 40, up probes 40 - 8 - 2 = 30 and down probes 40 + 16 + 2 + 8 =
// 66.
void CEditWidget::MoveCaretByLine(bool down, uint32_t modifiers)
{
    CollapseEmptySelection();
    const bool caretWasAtStart = m_Cursor == m_SelectionStart;
    if (!m_Font)
        return;
    const SCaretMeasure measure = MeasureCaret();
    graphics::CTextRect rect;
    if (!CharRect(measure.text, measure.index, rect))
        return;
    const int32_t lineHeight = m_Font->m_PixHeight;
    const int32_t gap = m_Font->m_LineGap;
    const int32_t middle = rect.x + rect.width / 2;
    int32_t target = 0;
    if (!down)
        target = CharIndexAt({middle, rect.y - lineHeight / 2 - gap});
    else
    {
        graphics::CTextRect last;
        // On the last line there is nothing below to hit, so down goes to the end of the text. The
        // y values are compared only after the measurement has succeeded.
        const bool onLastLine =
            CharRect(measure.text, static_cast<int32_t>(measure.text.size()) - 1, last) && last.y == rect.y;
        target = onLastLine ? Length() : CharIndexAt({middle, rect.y + lineHeight + gap + lineHeight / 2});
    }
    MoveCaret(target, modifiers, caretWasAtStart);
}

// --- Editing ---

void CEditWidget::EraseSelection()
{
    // Changes just the string and the indices. The caller still has to run SetTextKeepCursor to
    // record history, raise the event and refit the bars.
    const int32_t first = m_SelectionStart;
    m_Text.erase(static_cast<size_t>(first), static_cast<size_t>(m_SelectionEnd - first));
    m_Cursor = first;
    m_SelectionStart = m_SelectionEnd = first;
}

void CEditWidget::EraseRange(int32_t first, int32_t last)
{
    std::u16string text = m_Text;
    text.erase(static_cast<size_t>(first), static_cast<size_t>(last - first));
    // The caret is set before the commit, because SetTextKeepCursor places it at whatever m_Cursor
    // holds.
    m_Cursor = first;
    m_SelectionStart = m_SelectionEnd = first;
    SetTextKeepCursor(text);
}

void CEditWidget::EraseBackward(bool word)
{
    if (HasSelection())
    {
        EraseSelection();
        SetTextKeepCursor(m_Text);
        return;
    }
    if (m_Cursor == 0)
        return;
    // The character before the caret goes in any case; a word erase then extends left up to and
    // including the stopping character. In "foo bar" with the caret at 7, first ends at 3 and "
    // bar" is removed; with the caret at 4, just the space is.
    int32_t first = m_Cursor - 1;
    if (word)
    {
        while (first > 0 && !EndsWord(m_Text[first]))
            --first;
    }
    EraseRange(first, m_Cursor);
}

void CEditWidget::EraseForward(bool word)
{
    if (HasSelection())
    {
        EraseSelection();
        SetTextKeepCursor(m_Text);
        return;
    }
    if (m_Cursor == Length())
        return;
    // Mirrors EraseBackward, except that the stopping character survives: in "foo bar" with the
    // caret at 0, last ends at 3 and " bar" remains.
    int32_t last = m_Cursor + 1;
    if (word)
    {
        while (last < Length() && !EndsWord(m_Text[last]))
            ++last;
    }
    EraseRange(m_Cursor, last);
}

bool CEditWidget::OnChar(uint16_t character, uint32_t /*modifiers*/, uint32_t /*keyData*/, bool /*listener*/)
{
    const char16_t typed = static_cast<char16_t>(character);
    const bool allowed = m_CharFilter ? m_CharFilter(typed) : DefaultCharFilter(typed);
    if (!allowed || (typed == s_LineFeed && !m_Multiline))
        return false;
    // A line feed breaks the line; it needs no glyph of its own.
    if (m_Font && typed != s_LineFeed && !m_Font->FindGlyph(typed))
        return false;

    // The selection goes before the limit is checked, so typing over selected text works in a full
    // field. Characters refused above leave the selection alone.
    const bool erased = HasSelection();
    if (erased)
        EraseSelection();
    if (m_MaxChars != 0 && m_Text.size() >= m_MaxChars)
    {
        // Only a loaded text may already be this long; what was erased is an edit of its own.
        if (erased)
            SetTextKeepCursor(m_Text);
        return false;
    }
    m_Text.insert(m_Text.begin() + m_Cursor, typed);
    // Caret and selection step past the new character before the commit, which keeps the caret
    // where it finds it: typing b into "ac" at 1 gives "abc" with the caret at 2.
    Select(m_Cursor + 1, m_Cursor + 1);
    SetTextKeepCursor(m_Text);
    return true;
}

bool CEditWidget::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool /*listener*/)
{
    const bool ctrl = (modifiers & ModifierCtrl) != 0;
    // Recorded before any case moves the caret, since ApplyAnchor needs the old relation.
    const bool caretWasAtStart = m_Cursor == m_SelectionStart;
    switch (key)
    {
    case KeyLeft:
    case KeyRight:
        CollapseEmptySelection();
        // Stepping past either end is harmless, as SetCursorPos clamps the position.
        MoveCaret(m_Cursor + (key == KeyLeft ? -1 : 1), modifiers, m_Cursor == m_SelectionStart);
        return true;
    case KeyUp:
    case KeyDown:
        MoveCaretByLine(key == KeyDown, modifiers);
        return true;
    case KeyHome:
    {
        if (m_Text.empty())
            return false;
        // Searches from the character before the caret, so a caret already at a line start finds
        // its own line's feed and stays. For "ab\ncd" with the caret at 5 the feed is at 2 and the
        // target 3. Caret 0 is handled apart, because 0 - 1 would turn into a search of the whole
        // text.
        const size_t feed = m_Cursor == 0 ? std::u16string::npos : m_Text.rfind(s_LineFeed, m_Cursor - 1);
        MoveCaret(feed == std::u16string::npos ? 0 : static_cast<int32_t>(feed) + 1, modifiers,
                  caretWasAtStart);
        return true;
    }
    case KeyEnd:
    {
        if (m_Text.empty())
            return false;
        // Starts at the caret itself, so a caret already in front of a line feed stays there.
        const size_t feed = m_Text.find(s_LineFeed, m_Cursor);
        MoveCaret(feed == std::u16string::npos ? Length() : static_cast<int32_t>(feed), modifiers,
                  caretWasAtStart);
        return true;
    }
    case KeyPageUp:
        MoveCaret(0, modifiers, caretWasAtStart);
        return true;
    case KeyPageDown:
        MoveCaret(Length(), modifiers, caretWasAtStart);
        return true;
    case KeyBackspace:
        EraseBackward(ctrl);
        return true;
    case KeyDelete:
        EraseForward(ctrl);
        return true;
    case KeyReturn:
        // Goes through OnChar, so the filter and the length limit also apply to line breaks.
        if (m_Multiline)
            OnChar(s_LineFeed, modifiers, keyData, false);
        else
            SetFocus(this);
        return true;
    default:
        break;
    }
    // Letter keys without Ctrl are reported as not handled; their text arrives through OnChar.
    if (!ctrl)
        return false;
    switch (key)
    {
    case 'A':
        if (!m_Text.empty())
        {
            Select(0, Length());
            // Select leaves a caret at 0 in place, as that is one end of the range, so it is moved
            // to the end explicitly.
            SetCursorPos(Length());
        }
        return true;
    case 'Z':
        if (m_History.CanUndo())
            SetTextKeepCursor(std::u16string(m_History.Undo()));
        return true;
    case 'Y':
        if (m_History.CanRedo())
            SetTextKeepCursor(std::u16string(m_History.Redo()));
        return true;
    default:
        return false;
    }
}

void CEditWidget::OnEvent(std::string_view name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // A null sender has to be ruled out first, or it would match the null pointer of a missing
    // bar.
    const bool fromBar = sender && (sender == m_HorzScroll.Get() || sender == m_VertScroll.Get());
    // Places the caret anew for the shifted text without scrolling to it. Scrolling here would
    // pull the view back to the caret whenever the user moves a bar.
    if (fromBar && misc::EqualsIgnoringAsciiCase(name, CValueWidget::EventValueChanged))
        SetCursorPos(m_Cursor, false);
}

// --- Pointer ---

bool CEditWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // The base class gets the press first; when it reports it as taken, caret and focus stay as
    // they are.
    if (CBaseWidget::OnMouseDown(point, button, modifiers, listener))
        return true;
    if (!m_Focused)
        SetFocus(this);
    m_MouseSelecting = true;
    CollapseEmptySelection();
    // The comparison is evaluated before MoveCaret runs, so it still sees the old caret. A press
    // with Shift extends the existing selection.
    MoveCaret(CharIndexAt(point), modifiers, m_Cursor == m_SelectionStart);
    return true;
}

bool CEditWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    if (CBaseWidget::OnMouseMove(point, modifiers, listener))
        return true;
    if (!listener)
        CCursorManager::Instance().SetCurrentCursor(CCursorManager::CursorText);
    // A drag is treated as movement with Shift held, so the end fixed by the press remains the
    // anchor.
    if (m_MouseSelecting)
        MoveCaret(CharIndexAt(point), modifiers | ModifierShift, m_Cursor == m_SelectionStart);
    return false;
}

bool CEditWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    if (CBaseWidget::OnMouseUp(point, button, modifiers, listener))
        return true;
    m_MouseSelecting = false;
    return false;
}

// --- Focus ---

void CEditWidget::ShowCaret(bool shown)
{
    if (!m_Caret)
        return;
    if (shown)
        m_Caret->ClearFlags(FlagHidden);
    else
        m_Caret->SetFlags(FlagHidden);
}

void CEditWidget::SetFocused(bool focused)
{
    m_Focused = focused;
    ShowCaret(focused);
    if (!focused)
    {
        // Losing focus ends a drag and drops the selection, keeping the caret's place.
        m_MouseSelecting = false;
        Select(m_Cursor, m_Cursor);
    }
    // Raised last, so handlers see the new focus, caret and selection state.
    RaiseEvent(focused ? s_GotFocus : s_LostFocus);
}

// --- Loading, drawing, dependencies ---

void CEditWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    CWidget::LoadFromXml(group, templates);
    // Text, length limit, multiline mode and the choice of bars come from the group itself; font,
    // colours, insets and images come from this template lookup.
    const core::CSettingsGroup& edit = FindTemplate(templates, s_TemplateKey, group);

    m_Font = ReadFont(edit);
    // Set directly, not through SetText, so loading raises no change event.
    m_Text = misc::AnsiToWide(group.GetString(s_TextKey));

    int32_t maxChars = 0;
    if (group.ReadInt(s_MaxCharsKey, maxChars))
    {
        if (maxChars >= 0)
            m_MaxChars = static_cast<uint32_t>(maxChars);
        else
            VX_LOG("gui", misc::LogWarning,
                   "The edit field \"%s\" has a negative max_chars %d: the limit stays %u", m_Id.CStr(),
                   maxChars, m_MaxChars);
    }
    group.ReadBool(s_MultilineKey, m_Multiline);
    m_VertAlign = m_Multiline ? graphics::TextFlags::Top : graphics::TextFlags::VCenter;

    const std::string& justification = edit.GetString(s_JustificationKey);
    for (const auto& [word, flag] : s_Justifications)
    {
        if (justification == word)
            m_HorzAlign = flag;
    }
    m_TextColor = edit.GetColor(s_TextColorKey);
    m_SelectedTextColor = edit.GetColor(s_SelectedTextColorKey);
    m_SelectionColor = edit.GetColor(s_SelectionColorKey);

    if (const core::CSettingsGroup* insets = edit.FindChild(s_InsetsKey, false))
        m_TextInsets = ReadInsets(*insets);

    // Bars from an earlier load go first, since the new settings may not ask for them.
    DropPart(m_HorzScroll);
    DropPart(m_VertScroll);
    const misc::CPtr<CImageWidget> caret = new CImageWidget(edit.GetAttributeId(s_CaretImageKey), s_CaretId);
    const misc::CPtr<CImageWidget> back = new CImageWidget(edit.GetAttributeId(s_BackImageKey), s_BackId);
    caret->m_IdFromXml = false;
    back->m_IdFromXml = false;

    const core::CVector2 backSize = back->GetSize();
    core::CVector2 size = GetSize();
    // The size can grow but not shrink: it takes the largest of the present size, the background
    // image and one line of text with its insets. A text 120 wide with insets of 4 and 4 widens a
    // field of 100 to 128.
    size = {std::max(size.X, backSize.X), std::max(size.Y, backSize.Y)};
    if (m_Font)
    {
        const float textWidth = static_cast<float>(m_Font->GetTextWidth(m_Text));
        size.X = std::max(size.X, textWidth + m_TextInsets.m_Left + m_TextInsets.m_Right);
        size.Y = std::max(size.Y, static_cast<float>(m_Font->m_PixHeight) + m_TextInsets.m_Top +
                                      m_TextInsets.m_Bottom);
    }
    SetSize(size.X, size.Y);
    back->GetImage().m_Flags |= graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
    back->SetSize(size.X, size.Y);
    back->m_Anchors = AnchorAll;
    ReplacePart(m_Back, back);
    ReplacePart(m_Caret, caret);

    if (group.GetBool(s_HorzScrollKey))
        m_HorzScroll = LoadScrollBar(edit, s_HorzScrollChild, s_HorzScrollId,
                                     AnchorLeft | AnchorRight | AnchorBottom, templates);
    if (group.GetBool(s_VertScrollKey))
        m_VertScroll = LoadScrollBar(edit, s_VertScrollChild, s_VertScrollId,
                                     AnchorRight | AnchorTop | AnchorBottom, templates);
    // The order matters: bars are placed against the final size, and their ranges depend on the
    // text area that remains beside them.
    PlaceScrollBars();
    FitScrollBars();

    SetCursorPos(Length());
    ShowCaret(false);
}

misc::CPtr<CScrollWidget> CEditWidget::LoadScrollBar(const core::CSettingsGroup& look,
                                                     const IdString& childName, const IdString& id,
                                                     uint32_t anchors,
                                                     const core::CSettingsGroup& templates) const
{
    const misc::CPtr<CScrollWidget> bar = new CScrollWidget(NoImage(), NoImage(), NoImage(), NoImage(), id);
    bar->m_IdFromXml = false;
    const core::CSettingsGroup* settings = look.FindChild(childName, false);
    // Without settings of its own the bar loads from an empty group, so a template need not
    // describe it.
    bar->LoadFromXml(settings ? *settings : core::g_EmptySettingsGroup, templates);
    // Set after loading, so the field starts unscrolled whatever the settings held. The bar
    // becomes a child later, in PlaceScrollBars.
    bar->SetValue(0.0f);
    bar->m_ButtonValue = kScrollButtonStep;
    bar->m_Anchors = anchors;
    return bar;
}

void CEditWidget::PlaceScrollBars()
{
    const core::CVector2 size = GetSize();
    // The bar thicknesses are read once, before either bar is resized. In a field of 200 by 100
    // with bars 16 thick, the horizontal one gets 184 by 16 at (0, 84) and the vertical one 16 by
    // 84 at (184, 0), which leaves the corner free.
    const SScrollRoom room = ScrollRoom();
    if (m_HorzScroll)
    {
        m_HorzScroll->SetPosition(0.0f, size.Y - room.horzHeight);
        m_HorzScroll->SetSize(size.X - room.vertWidth, room.horzHeight);
        AddChild(m_HorzScroll);
    }
    if (m_VertScroll)
    {
        m_VertScroll->SetPosition(size.X - room.vertWidth, 0.0f);
        m_VertScroll->SetSize(room.vertWidth, size.Y - room.horzHeight);
        AddChild(m_VertScroll);
    }
}

bool CEditWidget::LoadTextures()
{
    // The returned texture is not used; the call is made for its effect. A missing font or surface
    // does not count as a failure.
    if (m_Font && m_Font->GetTexture() && m_Font->GetTexture()->m_Surface)
        m_Font->GetTexture()->m_Surface->GetD3DTexture();
    return true;
}

void CEditWidget::Render(graphics::CRenderer& renderer)
{
    // Without a font nothing is drawn, not even the child parts. Returning before PushState keeps
    // the push and pop balanced.
    if (!m_Font)
        return;
    graphics::CRenderContext& context = renderer.GetContext();
    const core::CVector2& size = GetSize();
    context.PushState();
    context.IntersectClip({0.0f, 0.0f}, {size.X, 0.0f}, {size.X, size.Y}, {0.0f, size.Y});
    CBaseWidget::Render(renderer);

    const SScrollRoom room = ScrollRoom();
    const float left = m_TextInsets.m_Left;
    const float top = m_TextInsets.m_Top;
    const float right = size.X - m_TextInsets.m_Right - room.vertWidth;
    const float bottom = size.Y - m_TextInsets.m_Bottom - room.horzHeight;
    // Narrows the clip after the children are drawn, so scrolled text stays inside the insets
    // while background and bars keep the full area.
    context.IntersectClip({left, top}, {right, top}, {right, bottom}, {left, bottom});
    const bool selected = m_Focused && HasSelection();
    const core::CColor none(0, 0, 0, 0);
    // The last selected character is passed inclusively and -1 stands for no selection: a range of
    // 2 to 5 is passed as 2 and 4. The highlight needs focus as well as a selection.
    renderer.GetTextRender().DrawText(renderer, context, *m_Font, m_Text.c_str(),
                                      static_cast<uint32_t>(m_Text.size()), GetTextRect(), AlignFlags(),
                                      m_TextColor, none, selected ? m_SelectedTextColor : none,
                                      selected ? m_SelectionColor : none, selected ? m_SelectionStart : -1,
                                      selected ? m_SelectionEnd - 1 : -1);
    context.PopState();
}

res::Result CEditWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (m_Font)
    {
        if (!m_Font->m_Id.IsEmpty())
            out.push_back(m_Font->m_Id);
        // A failure returns at once, so the list may already hold some entries.
        if (m_Font->CollectDependencies(out, IdString()) != res::ResOk)
            return res::ResFailed;
    }
    if (CollectPartDependencies(out, {m_Back.Get(), m_Caret.Get(), m_HorzScroll.Get(), m_VertScroll.Get()}) !=
        res::ResOk)
        return res::ResFailed;
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
