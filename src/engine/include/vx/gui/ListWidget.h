#pragma once

#include "vx/core/Color.h"
#include "vx/graphics/Image.h"
#include "vx/gui/Insets.h"
#include "vx/gui/Widget.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::graphics
{
class CFont;
}

namespace vx::gui
{

class CImageWidget;
class CLabelWidget;
class CScrollWidget;

// A vertical list of one-line texts over a background, one of which the player picks with the pointer.
// The line under the pointer and the picked line are highlighted; an optional vertical scroll bar,
// counting in lines, scrolls lines that do not fit. A pick raises "line_selected" on the parent, and every
// event of a child passes through to the parent first. The lines are labels the list places, draws and
// hit-tests itself; they are not its children. Without a font the list holds and lays out no lines.
class CListWidget : public CWidget
{
public:
    enum ColorIndex
    {
        ColorTextNormal = 0,
        ColorTextSelected = 1,
        ColorTextOver = 2, // wins over ColorTextSelected
        ColorSelection = 3, // the fill behind the selected line
        ColorCount = 4,
    };

    static constexpr int32_t NoLine = -1;
    static constexpr int32_t DefaultListHeight = 5;

    // No background image, scroll bar or font.
    CListWidget();
    // The background's image is copied; the scroll bar and the font may be null, the font is borrowed.
    // The list always listens to pointer movement and releases as well.
    CListWidget(const graphics::CImage& background, const misc::CPtr<CScrollWidget>& scroll,
                graphics::CFont* font, const IdString& id, uint32_t layer = 0, uint32_t eventMask = 0);
    // Settings and clones of the lines; the background and scroll bar come with the deep clone.
    CListWidget(const CListWidget& other);
    ~CListWidget() override;

    // Appends a line in the list's font and justification; nothing without a font. Its colour waits for the
    // next RefreshLineColors.
    void AddLine(const std::u16string& text);
    // A line for each "string" of the element's "strings", in order.
    void AddLines(const core::CSettingsGroup& element);
    // Empty for an index that is not a line's.
    std::u16string GetLineText(int32_t index) const;
    int32_t GetLineCount() const { return static_cast<int32_t>(m_Lines.size()); }
    // The font's pixel height plus the label insets' top and bottom; 0 without a font.
    float GetLineHeight() const;
    // How many lines the inner area shows, as a fraction; 0 when a line has no height.
    float GetVisibleLines() const;

    // Shows the scroll bar exactly while the lines do not all fit, sets its range and page in lines, and
    // lays the lines out. Needs a scroll bar and a font.
    void UpdateScrollBar();
    // Each line as wide as the background and a line high, shifted up by the scroll offset.
    void LayoutLines();
    void RefreshLineColors();
    // "line_selected" to the parent.
    virtual void RaiseChanged();
    // The index of the first line whose highlight area holds the point, or NoLine.
    int32_t FindLineAt(const Point& point) const;

    void SetSize(float width, float height) override;
    core::CVector2 GetContentSize() const override;
    void OnEvent(std::string_view name, CWidget* sender) override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    // Any button picks the line under the point; a press elsewhere in the list is taken and picks nothing.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // Handed to the scroll bar, hidden or not.
    bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener) override;
    // The "list_template" keys, then the element's "list_height", "strings", "selected" and the base keys.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    bool LoadTextures() override;
    void Render(graphics::CRenderer& renderer) override;
    CWidget* Clone() const override { return new CListWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // An element's "list_height": a positive count, else DefaultListHeight.
    static int32_t ReadListHeight(const core::CSettingsGroup& group);
    // An element's "selected" for `count` lines: NoLine (also for anything below it) up to count - 1, or
    // false when it names no line.
    static bool ReadSelected(const core::CSettingsGroup& group, int32_t count, int32_t& selected);

    static const IdString s_ScrollId;
    static const IdString s_BackgroundId;

    misc::CPtr<CScrollWidget> m_ScrollWidget; // a child, or null
    misc::CPtr<CImageWidget> m_Background;    // a child
    graphics::CFont* m_Font = nullptr;        // not a holder
    std::vector<misc::CPtr<CLabelWidget>> m_Lines;
    std::array<core::CColor, ColorCount> m_Colors;
    int32_t m_ListHeight = DefaultListHeight; // the lines the content size makes room for
    int32_t m_HorzJustification = 0;          // -1 left, 0 centre, 1 right
    int32_t m_VertJustification = 0;          // -1 top, 0 middle, 1 bottom
    int32_t m_SelectedLine = NoLine;
    int32_t m_OverLine = NoLine;
    float m_ScrollOffset = 0.0f; // pixels the lines are shifted up
    IdString m_SelectSound;
    CInsets m_LabelInsets; // around the text of every line

private:
    // The scroll bar while it is shown, else null.
    CScrollWidget* ShownScrollBar() const;
    float ScrollBarWidth() const;
    // The selection highlight's area of a line: its quad moved right by the left inset.
    std::array<core::CVector2, 4> LineQuad(const CLabelWidget& line) const;
    // The background as a tiled child filling the list's height, the scroll bar in the column right of it.
    void AttachChildren();
    void LoadJustification(const core::CSettingsGroup& group);
};

} // namespace vx::gui
