#pragma once

#include "vx/core/Color.h"
#include "vx/graphics/Image.h"
#include "vx/graphics/TextFlags.h"
#include "vx/graphics/TextRect.h"
#include "vx/gui/Insets.h"
#include "vx/gui/Widget.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace vx::graphics
{
class CFont;
}

namespace vx::gui
{

class CImageWidget;
class CScrollWidget;

// A single-line or multi-line text field: a UTF-16 text with a caret, a selection, keyboard and pointer
// editing, an undo history, a character filter, an optional largest length and optional horizontal and
// vertical scroll bars, drawn as a back image, a caret image, the bars and the text. Lines are separated by
// line feeds; positions and lengths count UTF-16 units. Every text assignment keeps the caret and both
// selection ends within the text and fits the bars to the laid-out text; a bar's value scrolls the text by
// that many pixels.
class CEditWidget : public CWidget
{
public:
    // Snapshots of the text for undo and redo: the current one and those before and after it.
    class UndoHistory
    {
    public:
        // Snapshots kept before the current one is appended: the history holds one more.
        static constexpr size_t Limit = 40;

        // Nothing when the text equals the current snapshot; else the snapshots after the current one go,
        // the oldest goes when more than Limit remain, and the text becomes the current one.
        void Push(const std::u16string& text);
        bool CanUndo() const { return m_Position > 1; }
        bool CanRedo() const { return m_Position < m_Texts.size(); }
        // The snapshot before, or after, the current one, which it becomes. Only when CanUndo / CanRedo.
        const std::u16string& Undo();
        const std::u16string& Redo();
        size_t GetSize() const { return m_Texts.size(); }
        // 1-based; 0 while empty.
        size_t GetPosition() const { return m_Position; }

    private:
        std::deque<std::u16string> m_Texts; // oldest first
        size_t m_Position = 0;
    };

    using CharFilter = std::function<bool(char16_t)>;

    // The kind registry's field: blank images, no text, no insets.
    CEditWidget();
    // The widget takes the back image's size; the caret is hidden until the widget has the focus.
    CEditWidget(const graphics::CImage& back, const graphics::CImage& caret, const std::u16string& text,
                const CInsets& textInsets, const IdString& id);
    // The settings and the text; no history, filter or parts (OnCloned finds the copied parts).
    CEditWidget(const CEditWidget& other);
    ~CEditWidget() override;

    // A letter or digit of any script, the space and the line feed.
    static bool DefaultCharFilter(char16_t character);

    // Cut to the largest length, pushed onto the history, the caret at the end; "text_changed", then the
    // bars fitted to the text and the caret scrolled into view.
    void SetText(const std::u16string& text);
    // As SetText, the caret staying where it is (within the new text). Every edit ends with it.
    void SetTextKeepCursor(const std::u16string& text);
    const std::u16string& GetText() const { return m_Text; }
    // An empty filter restores the default one.
    void SetCharFilter(CharFilter filter) { m_CharFilter = std::move(filter); }

    // The caret clamped into the text and its image centred on the caret's place: after the character
    // before it, or at the start of its line. Scrolling into view moves each bar so that the character the
    // caret is measured by lies inside the text area, and a caret at 0 scrolls both bars back to 0; an
    // empty text scrolls nothing. Without a font the image stays at the origin.
    void SetCursorPos(int32_t position, bool scrollIntoView = true);
    // Both ends clamped into the text and ordered; a caret at neither end moves to the end.
    void Select(int32_t a, int32_t b);
    // The caret position for a point in widget coordinates, the scrolled text under it; 0 without a font.
    int32_t CharIndexAt(const Point& point) const;
    // The text's layout rectangle in widget coordinates, truncated: the widget less the insets and the bars,
    // moved back by the bars' values. A missing bar counts as value 0 and size 0, a detached one as size 0.
    graphics::CTextRect GetTextRect() const;

    int32_t GetCursor() const { return m_Cursor; }
    int32_t GetSelectionStart() const { return m_SelectionStart; }
    int32_t GetSelectionEnd() const { return m_SelectionEnd; }
    const UndoHistory& GetHistory() const { return m_History; }
    const misc::CPtr<CImageWidget>& GetBack() const { return m_Back; }
    const misc::CPtr<CImageWidget>& GetCaret() const { return m_Caret; }
    const misc::CPtr<CScrollWidget>& GetHorzScroll() const { return m_HorzScroll; }
    const misc::CPtr<CScrollWidget>& GetVertScroll() const { return m_VertScroll; }

    // Passed on to the parent first; a bar's "value_changed" then moves the caret with the scrolled text.
    void OnEvent(std::string_view name, CWidget* sender) override;

    bool OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // The base's, then the "edit_template" and the element's own attributes, then the bars the element
    // asks for ("horz_scroll", "vert_scroll") along the bottom and the right edge, fitted to the text; the
    // loaded text is neither cut nor pushed onto the history. Each load replaces every part of the last.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    bool LoadTextures() override;
    // Nothing without a font; else the parts, then the text clipped to the text area.
    void Render(graphics::CRenderer& renderer) override;
    CWidget* Clone() const override { return new CEditWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;
    // Shows the caret while focused; losing the focus ends a pointer selection and collapses the selection.
    // "got_focus" or "lost_focus".
    void SetFocused(bool focused) override;
    // The font's id and dependencies, the parts', then the base's.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // "text_changed" on the parent.
    virtual void RaiseChanged();

    graphics::CFont* m_Font = nullptr;                   // not a holder: the fonts factory keeps it
    uint32_t m_HorzAlign = graphics::TextFlags::Left;    // text-render flags
    uint32_t m_VertAlign = graphics::TextFlags::VCenter; // Top when multi-line
    CInsets m_TextInsets;
    uint32_t m_MaxChars = 0; // 0: no limit
    core::CColor m_TextColor{255, 255, 255, 255};
    core::CColor m_SelectedTextColor{64, 64, 64, 255};
    core::CColor m_SelectionColor{192, 192, 192, 255};
    bool m_Multiline = false;

private:
    // What the bars take of the widget: their values, the vertical bar's width and the horizontal bar's
    // height.
    struct SScrollRoom
    {
        float horzValue = 0.0f;
        float vertValue = 0.0f;
        float vertWidth = 0.0f;
        float horzHeight = 0.0f;
    };

    // The part replaces the one held, which leaves the children at once.
    template <typename T> void ReplacePart(misc::CPtr<T>& held, const misc::CPtr<T>& part);
    // The part leaves the children at once and the holder is emptied.
    template <typename T> void DropPart(misc::CPtr<T>& held);
    void AttachBack(const misc::CPtr<CImageWidget>& back);
    // A bar loaded from the template's child, stepping 20 px a button, anchored as given; not yet added.
    misc::CPtr<CScrollWidget> LoadScrollBar(const core::CSettingsGroup& look, const IdString& childName,
                                            const IdString& id, uint32_t anchors,
                                            const core::CSettingsGroup& templates) const;
    // The horizontal bar along the bottom edge and the vertical one along the right edge, the corner left
    // to neither; then added.
    void PlaceScrollBars();
    // The text cut to the largest length, pushed onto the history, the selection held within it.
    void AssignText(const std::u16string& text);
    // The caret at the position, "text_changed"; with bars, the bars fitted to the new text and then the
    // caret scrolled into view within them.
    void CommitText(int32_t cursor);
    // Each bar's range becomes the laid-out text's extent and its page the text area's, its value kept
    // within them.
    void FitScrollBars();
    // The bar moved so that the span first..first + length (widget coordinates along its axis) lies in the
    // text area start..start + area; a caret at 0 moves it back to 0.
    void ScrollSpanIntoView(CScrollWidget* bar, int32_t first, int32_t length, int32_t start, int32_t area);
    SScrollRoom ScrollRoom() const;
    void ShowCaret(bool shown);

    // The text and the character the caret is measured by: the one before it, or at a line's start the one
    // after it; a caret at the very end after a line feed is measured on the text with one more line feed.
    struct SCaretMeasure
    {
        std::u16string text;
        int32_t index = 0;
        bool lineStart = false; // the caret stands before the measured character
    };
    SCaretMeasure MeasureCaret() const;
    // The rectangle of a character of the text in widget coordinates; false without a font or character.
    bool CharRect(const std::u16string& text, int32_t index, graphics::CTextRect& out) const;
    // The caret image centred on the point.
    void PlaceCaret(float x, float y);

    // Selection ends at the caret when the selection is empty.
    void CollapseEmptySelection();
    // After the caret moved: with Shift the selection runs from its anchor to the caret, else it collapses.
    void ApplyAnchor(bool caretWasAtStart, uint32_t modifiers);
    // The caret goes to the position under the anchor rule.
    void MoveCaret(int32_t position, uint32_t modifiers, bool caretWasAtStart);
    void MoveCaretByLine(bool down, uint32_t modifiers);
    // Erases the characters first..last - 1 with the caret at first, and commits the text.
    void EraseRange(int32_t first, int32_t last);
    // The selection's characters go, the caret at its start; the text is not committed.
    void EraseSelection();
    void EraseBackward(bool word);
    void EraseForward(bool word);
    bool HasSelection() const { return m_SelectionStart < m_SelectionEnd; }
    int32_t Length() const { return static_cast<int32_t>(m_Text.size()); }
    uint32_t AlignFlags() const { return m_HorzAlign | m_VertAlign; }

    UndoHistory m_History;
    std::u16string m_Text;
    misc::CPtr<CImageWidget> m_Back;
    misc::CPtr<CImageWidget> m_Caret;
    misc::CPtr<CScrollWidget> m_HorzScroll;
    misc::CPtr<CScrollWidget> m_VertScroll;
    int32_t m_Cursor = 0;
    int32_t m_SelectionStart = 0;
    int32_t m_SelectionEnd = 0;
    bool m_MouseSelecting = false;
    CharFilter m_CharFilter;
};

} // namespace vx::gui
