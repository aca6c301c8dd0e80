#pragma once

#include "vx/gui/TableGrid.h"
#include "vx/gui/Widget.h"

#include <cstdint>
#include <vector>

namespace vx::gui
{

class CImageWidget;
class CScrollWidget;

// Widget cells in rows and columns with a grid of lines around and between them. Each cell is a plain
// widget loaded from a "cell" element over a background image; columns take the widest cell's width, or
// share the room left by the fixed columns by their "flex" weights, rows the tallest cell's height. The
// table can keep a title row at the top, show a given number of rows and scroll the others under it with
// a vertical scroll bar counting in pixels, and select a row by swapping its cells' backgrounds. It raises
// "row_selected" and "table_double_click"; every event of a child passes through to the parent first. The
// cells are hidden children that the table draws itself and that still take hit-tested input.
class CTableWidget : public CWidget
{
public:
    struct SCell
    {
        misc::CPtr<CWidget> m_Content; // null in a cell that pads a short row
        misc::CPtr<CImageWidget> m_Back;
        int32_t m_Flex = 0; // 0: a fixed column
        IdString m_BackImage;
    };
    using Row = std::vector<SCell>;

    static constexpr int32_t NoRow = -1;

    // Clips everything it draws to its rectangle.
    explicit CTableWidget(const IdString& id = IdString());
    ~CTableWidget() override;

    // Drops every cell and the selection; the scroll bar and the grid stay.
    void Clear();
    void AddRow(const core::CSettingsGroup& row, const core::CSettingsGroup& templates);
    // Nothing for an index that is not a row's, the selected row, or the title row.
    void SelectRow(int32_t row);
    // Shows the scroll bar exactly while the table shows fewer rows than it has, then places the cells.
    void UpdateScrollBar();
    void PositionCells();
    // "row_selected" to the parent.
    virtual void RaiseChanged();
    // The title row stays at the top while the others scroll: a title and fewer rows shown than there are.
    bool HasFixedTitle() const;
    // The height of the rows shown: the first m_TableHeight rows, or all.
    float GetVisibleHeight() const;

    void SetSize(float width, float height) override;
    core::CVector2 GetContentSize() const override;
    void OnEvent(std::string_view name, CWidget* sender) override;
    // Any button selects, when selection is on; then the cells' widgets get the press.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnDoubleClick(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener) override;
    // Clears, then the "table_template" keys and the element's "table_height", "has_title",
    // "enable_selection", "selection_back", "rows" and base keys.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    // The cells bottom row first, then the grid; a fixed title row is drawn first and clips the body below it.
    void Render(graphics::CRenderer& renderer) override;
    // A table is not copied.
    CWidget* Clone() const override { return nullptr; }
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    std::vector<Row> m_Rows; // each m_ColumnCount cells after loading
    IdString m_DefaultBackImage;
    int32_t m_ColumnCount = 0;
    int32_t m_RowCount = 0;
    std::vector<float> m_ColumnWidths;
    std::vector<float> m_RowHeights;
    int32_t m_TableHeight = 0; // rows shown, the title included; 0 or the row count and more: all
    misc::CPtr<CScrollWidget> m_ScrollWidget; // a child, or null
    bool m_HasTitle = false;                  // row 0 stays at the top and is never selected
    bool m_EnableSelection = false;
    IdString m_SelectionBack; // shown by every cell background of the selected row
    int32_t m_SelectedRow = NoRow;
    CTableGrid m_Grid;

private:
    struct SMeasures
    {
        std::vector<float> m_RowHeights;
        std::vector<float> m_ColumnWidths;
        std::vector<int32_t> m_Weights; // per column: its largest flex
        int32_t m_TotalWeight = 0;
    };

    SMeasures Measure() const;
    // Whether m_TableHeight shows fewer rows than there are, and how many rows are shown.
    bool LimitsRows() const;
    size_t ShownRowCount() const;
    float ScrollBarWidth() const;
    // Calls visit(row) for every cell whose widget holds the point, rows and columns in order.
    template <typename Visit> void VisitCellsAt(const Point& point, Visit visit) const;
    // Each cell background of the row shows the selection's image, or its own.
    void ShowRowBacks(int32_t row, bool selected);
    void DrawRow(graphics::CRenderer& renderer, const Row& row) const;

    std::vector<CTableGrid::SPlacement> m_Placements; // one drawing pass's, kept for the next
};

} // namespace vx::gui
