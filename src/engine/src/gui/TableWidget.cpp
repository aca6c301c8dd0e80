/*
 * Lays out cells in rows and columns, can limit the rows shown and scroll the rest, and lets the
 * user select a row. LoadFromXml builds the cells, then SetSize turns their measured sizes into
 * m_ColumnWidths and m_RowHeights, which positioning, scrolling and drawing share. A new scroll
 * value arrives in OnEvent and only moves the cells. Render draws the cells itself, with the lines
 * of CTableGrid over them. Row indices count the title as row 0.
 */
#include "vx/gui/TableWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/PartDependencies.h"
#include "vx/gui/PointInsideQuad.h"
#include "vx/gui/ScrollBarWheel.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/misc/AsciiCase.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <numeric>

namespace vx::gui
{
namespace
{

constexpr const char* kLogCategory = "gui";

const IdString s_TableTemplate("table_template");
const IdString s_DefaultBackImageKey("default_back_image");
const IdString s_LinesImageKey("lines_image");
const IdString s_TableHeightKey("table_height");
const IdString s_HasTitleKey("has_title");
const IdString s_EnableSelectionKey("enable_selection");
const IdString s_SelectionBackKey("selection_back");
const IdString s_DefaultSelectionBackKey("default_selection_back");
const IdString s_ScrollTemplateKey("scroll_template");
const IdString s_RowsName("rows");
const IdString s_RowName("row");
const IdString s_CellName("cell");
const IdString s_BackImageKey("back_image");
const IdString s_FlexKey("flex");

constexpr std::string_view kRowSelected = "row_selected";
constexpr std::string_view kDoubleClick = "table_double_click";
constexpr uint32_t kHiddenAndDisabled = CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled;
// The scroll bar's end buttons move the body this many pixels; a wheel notch a fifth of a page.
constexpr float kButtonStep = 35.0f;
constexpr float kWheelShareOfPage = 0.2f;

float SumOfFirst(const std::vector<float>& values, size_t count)
{
    return std::accumulate(values.begin(), values.begin() + std::min(count, values.size()), 0.0f);
}

// The flags belong to the image, so they are set again after each change of image.
void ShowTiled(CImageWidget& back, const IdString& image)
{
    back.SetImage(image);
    back.GetImage().m_Flags |= graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
}

} // namespace

CTableWidget::CTableWidget(const IdString& id) : CWidget(id)
{
    SetFlags(FlagClip);
}

CTableWidget::~CTableWidget() = default;

// m_TableHeight counts rows, title included. Zero, a negative number or a number not below the row
// count means no limit: 4 limits a table of ten rows but not one of four.
bool CTableWidget::LimitsRows() const
{
    return m_TableHeight > 0 && m_TableHeight < m_RowCount;
}

size_t CTableWidget::ShownRowCount() const
{
    return static_cast<size_t>(LimitsRows() ? m_TableHeight : m_RowCount);
}

bool CTableWidget::HasFixedTitle() const
{
    return m_HasTitle && LimitsRows();
}

// Adds up the first rows whatever the scroll position: rows of 20, 20 and 40 with a limit of two
// give 40.
float CTableWidget::GetVisibleHeight() const
{
    return SumOfFirst(m_RowHeights, ShownRowCount());
}

float CTableWidget::ScrollBarWidth() const
{
    return m_ScrollWidget ? m_ScrollWidget->GetSize().X : 0.0f;
}

// Focus is dropped before the cells that might hold it are removed. The scroll bar stays, and the
// stored widths and heights stand until the next SetSize.
void CTableWidget::Clear()
{
    if (m_RowCount > 0 && m_ColumnCount > 0)
        SetFocus(nullptr);
    for (const Row& row : m_Rows)
    {
        for (const SCell& cell : row)
        {
            RemoveChild(cell.m_Content);
            RemoveChild(cell.m_Back);
        }
    }
    m_Rows.clear();
    m_RowCount = 0;
    m_ColumnCount = 0;
    m_SelectedRow = NoRow;
}

// The cell widgets are hidden as children because DrawRow draws them. A row may be shorter than
// others; LoadFromXml pads it once m_ColumnCount is final.
void CTableWidget::AddRow(const core::CSettingsGroup& row, const core::CSettingsGroup& templates)
{
    Row cells;
    for (const core::CSettingsGroup::Ptr& element : row.Children())
    {
        if (!element->Name().Equals(s_CellName))
            continue;
        SCell cell;
        cell.m_Content = new CWidget();
        cell.m_Content->LoadFromXml(*element, templates);
        cell.m_Content->SetFlags(FlagHidden);
        cell.m_BackImage = element->GetAttributeId(s_BackImageKey);
        // A cell without its own image takes the default, so m_DefaultBackImage must be read
        // before rows are added.
        if (cell.m_BackImage.IsEmpty())
            cell.m_BackImage = m_DefaultBackImage;
        cell.m_Back = new CImageWidget(cell.m_BackImage);
        cell.m_Back->SetFlags(FlagHidden);
        ShowTiled(*cell.m_Back, cell.m_BackImage);
        // Weights share out the free width, so a negative one would turn column widths negative.
        if (element->ReadInt(s_FlexKey, cell.m_Flex) && cell.m_Flex < 0)
        {
            VX_LOG(kLogCategory, misc::LogWarning, "A table cell's flex %d is below 0: its column stays fixed",
                   cell.m_Flex);
            cell.m_Flex = 0;
        }
        // Added last, the content stands before its background.
        AddChild(cell.m_Back);
        AddChild(cell.m_Content);
        cells.push_back(std::move(cell));
    }
    m_ColumnCount = std::max(m_ColumnCount, static_cast<int32_t>(cells.size()));
    m_Rows.push_back(std::move(cells));
    ++m_RowCount;
}

void CTableWidget::ShowRowBacks(int32_t row, bool selected)
{
    // The empty cells that pad a short row have no background.
    for (SCell& cell : m_Rows[row])
    {
        if (cell.m_Back)
            ShowTiled(*cell.m_Back, selected ? m_SelectionBack : cell.m_BackImage);
    }
}

// Ignores the title row, the row already selected and indices out of range, so these raise no
// event.
void CTableWidget::SelectRow(int32_t row)
{
    if (row < 0 || row >= m_RowCount || row == m_SelectedRow || (row == 0 && m_HasTitle))
        return;
    if (m_SelectedRow != NoRow)
        ShowRowBacks(m_SelectedRow, false);
    m_SelectedRow = row;
    ShowRowBacks(row, true);
    RaiseChanged();
}

void CTableWidget::RaiseChanged()
{
    RaiseEvent(kRowSelected);
}

// A row is as high as its tallest cell. A column takes its widest cell and its largest flex, so
// one weighted cell makes the whole column weighted. Nothing is stored, so GetContentSize can use
// this too.
CTableWidget::SMeasures CTableWidget::Measure() const
{
    SMeasures measures;
    measures.m_ColumnWidths.assign(m_ColumnCount, 0.0f);
    measures.m_Weights.assign(m_ColumnCount, 0);
    for (const Row& row : m_Rows)
    {
        float height = 0.0f;
        for (size_t c = 0; c < row.size(); ++c)
        {
            const SCell& cell = row[c];
            if (!cell.m_Content)
                continue;
            const LayoutBoxPtr box = cell.m_Content->GetLayoutBox();
            const core::CVector2 size = box ? box->Measure() : core::CVector2();
            height = std::max(height, size.Y);
            measures.m_ColumnWidths[c] = std::max(measures.m_ColumnWidths[c], size.X);
            measures.m_Weights[c] = std::max(measures.m_Weights[c], cell.m_Flex);
        }
        measures.m_RowHeights.push_back(height);
    }
    // Summed in 64 bits and then clamped, so large weights do not overflow the total.
    measures.m_TotalWeight = misc::SaturateToInt32(
        std::accumulate(measures.m_Weights.begin(), measures.m_Weights.end(), int64_t{0}));
    return measures;
}

// Fixed columns keep their measured width and weighted ones share what is left, after an enabled
// scroll bar has taken its part. With no bar, a width of 300, a fixed column of 60 and weights 1
// and 2, the remaining 240 split into 80 and 160.
void CTableWidget::SetSize(float width, float height)
{
    CBaseWidget::SetSize(width, height);
    SMeasures measures = Measure();
    m_RowHeights = std::move(measures.m_RowHeights);
    m_ColumnWidths = std::move(measures.m_ColumnWidths);

    float reserved = m_ScrollWidget && !(m_ScrollWidget->m_Flags & FlagDisabled) ? ScrollBarWidth() : 0.0f;
    for (int32_t c = 0; c < m_ColumnCount; ++c)
    {
        if (measures.m_Weights[c] <= 0)
            reserved += m_ColumnWidths[c];
    }
    for (int32_t c = 0; c < m_ColumnCount; ++c)
    {
        if (measures.m_Weights[c] > 0)
            m_ColumnWidths[c] = (width - reserved) * static_cast<float>(measures.m_Weights[c]) /
                                static_cast<float>(measures.m_TotalWeight);
    }
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        for (size_t c = 0; c < m_Rows[r].size(); ++c)
        {
            const SCell& cell = m_Rows[r][c];
            if (cell.m_Content)
                cell.m_Content->SetSize(m_ColumnWidths[c], m_RowHeights[r]);
            if (cell.m_Back)
                cell.m_Back->SetSize(m_ColumnWidths[c], m_RowHeights[r]);
        }
    }
    UpdateScrollBar();
}

// Finds the width at which each weighted column still gets its measured width. A column needs that
// width times the total weight over its own: 50 at weight 1 and 60 at weight 2 ask for 150 and 90,
// and 150 gives them 50 and 100. The bar's width is added even while it is hidden.
core::CVector2 CTableWidget::GetContentSize() const
{
    const SMeasures measures = Measure();
    float weighted = 0.0f;
    float fixed = 0.0f;
    for (int32_t c = 0; c < m_ColumnCount; ++c)
    {
        const int32_t weight = measures.m_Weights[c];
        if (weight > 0)
            weighted = std::max(weighted, measures.m_ColumnWidths[c] * static_cast<float>(measures.m_TotalWeight) /
                                              static_cast<float>(weight));
        else
            fixed += measures.m_ColumnWidths[c];
    }
    return {weighted + fixed + ScrollBarWidth(), SumOfFirst(measures.m_RowHeights, ShownRowCount())};
}

// Reads m_RowHeights, so SetSize must have stored them. With ten rows of 20, a title and a limit
// of 4, the bar gets a maximum of 180, a page of 60 and a wheel step of 12. The cells are placed
// again whether or not the rows are limited.
void CTableWidget::UpdateScrollBar()
{
    if (m_RowCount == 0 || m_ColumnCount == 0)
        return;
    if (m_ScrollWidget)
    {
        CScrollWidget& bar = *m_ScrollWidget;
        if (LimitsRows())
        {
            // The body's pixels: the rows below a fixed title.
            const float title = m_HasTitle ? m_RowHeights[0] : 0.0f;
            const float total = SumOfFirst(m_RowHeights, m_RowHeights.size()) - title;
            const float visible = GetVisibleHeight() - title;
            bar.ClearFlags(kHiddenAndDisabled);
            bar.SetMaxValue(total);
            bar.SetPageSize(visible);
            bar.m_MouseWheelK = visible * kWheelShareOfPage;
            const core::CVector2& size = GetSize();
            bar.SetPosition(size.X - ScrollBarWidth(), title);
            bar.SetSize(ScrollBarWidth(), size.Y - title);
        }
        else
        {
            bar.SetMaxValue(0.0f);
            bar.SetPageSize(1.0f);
            bar.ResizeThumb();
            bar.SetFlags(kHiddenAndDisabled);
        }
    }
    PositionCells();
}

// Body rows start from minus the scroll value, while a title stays at 0. The title's height still
// counts: with a title of 30 and a value of 25, row 1 lies at y 5, partly beneath the title.
void CTableWidget::PositionCells()
{
    float y = m_ScrollWidget ? -m_ScrollWidget->m_Value : 0.0f;
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        const float rowY = r == 0 && m_HasTitle ? 0.0f : y;
        float x = 0.0f;
        for (size_t c = 0; c < m_Rows[r].size(); ++c)
        {
            const SCell& cell = m_Rows[r][c];
            if (cell.m_Content)
                cell.m_Content->SetPosition(x, rowY);
            if (cell.m_Back)
                cell.m_Back->SetPosition(x, rowY);
            x += m_ColumnWidths[c];
        }
        y += m_RowHeights[r];
    }
}

// Goes through m_Rows, so the cells' hidden flag plays no part. It calls visit once for each cell
// hit, from the first row to the last.
template <typename Visit> void CTableWidget::VisitCellsAt(const Point& point, Visit visit) const
{
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        for (const SCell& cell : m_Rows[r])
        {
            if (cell.m_Content && IsPointInsideQuad(point, cell.m_Content->GetCorners()))
                visit(static_cast<int32_t>(r));
        }
    }
}

bool CTableWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // Every hit counts: body rows may lie under the title row.
    if (m_EnableSelection)
        VisitCellsAt(point, [&](int32_t row) { SelectRow(row); });
    return CBaseWidget::OnMouseDown(point, button, modifiers, listener);
}

// Raises the event for body rows only, and does so whether or not selection is enabled.
bool CTableWidget::OnDoubleClick(const Point& point, uint32_t modifiers, bool listener)
{
    VisitCellsAt(point,
                 [&](int32_t row)
                 {
                     if (row != 0 || !m_HasTitle)
                         RaiseEvent(kDoubleClick);
                 });
    return CBaseWidget::OnDoubleClick(point, modifiers, listener);
}

bool CTableWidget::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    return OfferWheelToScrollBar(*this, m_ScrollWidget.Get(), point, notches, modifiers, listener);
}

void CTableWidget::OnEvent(std::string_view name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (m_ScrollWidget && sender == m_ScrollWidget.Get() && misc::EqualsIgnoringAsciiCase(name, CValueWidget::EventValueChanged))
        PositionCells();
}

// The default images, the grid lines and the scroll bar come from the template, while the row
// limit, the title, the selection switch and the rows come from the table's own group.
void CTableWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    Clear();
    const core::CSettingsGroup& look = FindTemplate(templates, s_TableTemplate, group);
    m_DefaultBackImage = look.GetAttributeId(s_DefaultBackImageKey);
    m_Grid.CutStrip(graphics::CImage(look.GetAttributeId(s_LinesImageKey)));
    group.ReadInt(s_TableHeightKey, m_TableHeight);
    group.ReadBool(s_HasTitleKey, m_HasTitle);
    group.ReadBool(s_EnableSelectionKey, m_EnableSelection);
    m_SelectionBack = group.GetAttributeId(s_SelectionBackKey);
    if (m_SelectionBack.IsEmpty())
        m_SelectionBack = look.GetAttributeId(s_DefaultSelectionBackKey);

    if (!look.GetString(s_ScrollTemplateKey).empty())
    {
        // The old bar leaves the children before its pointer is replaced. The new one starts
        // hidden, and UpdateScrollBar shows it if the rows are limited.
        RemoveChild(m_ScrollWidget);
        m_ScrollWidget = new CScrollWidget(NoImage(), NoImage(), NoImage(), NoImage(), IdString());
        m_ScrollWidget->LoadFromXml(look, templates);
        m_ScrollWidget->SetFlags(kHiddenAndDisabled);
        m_ScrollWidget->m_ButtonValue = kButtonStep;
    }

    for (const core::CSettingsGroup::Ptr& row : FindNamedGroup(group, s_RowsName).Children())
    {
        if (row->Name().Equals(s_RowName))
            AddRow(*row, templates);
    }
    // The title row's cells come before every other child, so they are offered input first.
    if (m_HasTitle && !m_Rows.empty())
    {
        for (SCell& cell : m_Rows[0])
        {
            cell.m_Content->SetLayer(UINT32_MAX);
            cell.m_Back->SetLayer(UINT32_MAX);
        }
    }
    // Padding waits until the title loop is done, because that loop uses each cell's widgets
    // unchecked and padding cells have none. From here on each row has m_ColumnCount cells.
    for (Row& row : m_Rows)
        row.resize(m_ColumnCount);

    const core::CVector2 content = GetContentSize();
    SetSize(content.X, content.Y);
    if (m_ScrollWidget)
    {
        m_ScrollWidget->SetValue(0.0f);
        m_ScrollWidget->m_Anchors = AnchorRight | AnchorTop | AnchorBottom;
        const core::CVector2& size = GetSize();
        m_ScrollWidget->SetPosition(size.X - ScrollBarWidth(), 0.0f);
        m_ScrollWidget->SetSize(ScrollBarWidth(), size.Y);
        AddChild(m_ScrollWidget);
    }
    // The bar was just given the full height; with limited rows this moves it back below the
    // title.
    UpdateScrollBar();
    CWidget::LoadFromXml(group, templates);
}

// The background goes first, so the content is drawn over it. Padding cells draw nothing.
void CTableWidget::DrawRow(graphics::CRenderer& renderer, const Row& row) const
{
    for (const SCell& cell : row)
    {
        if (cell.m_Back)
            cell.m_Back->Draw(renderer);
        if (cell.m_Content)
            cell.m_Content->Draw(renderer);
    }
}

// A fixed title is drawn first with its own lines, then the body under a clip that starts at the
// title's lower edge, so scrolled rows do not paint over the title. The clip also cuts off the top
// of the body's frame, and PlaceTitle supplies that part.
void CTableWidget::Render(graphics::CRenderer& renderer)
{
    CBaseWidget::Render(renderer);
    const CTableGrid::SMetrics metrics = {
        m_ColumnWidths, m_RowHeights, GetVisibleHeight(),
        m_ScrollWidget && !(m_ScrollWidget->m_Flags & FlagDisabled) ? -m_ScrollWidget->m_Value : 0.0f};
    graphics::CRenderContext& context = renderer.GetContext();
    const bool title = HasFixedTitle();
    size_t firstBodyRow = 0;
    if (title)
    {
        const float titleHeight = m_RowHeights[0];
        DrawRow(renderer, m_Rows[0]);
        m_Placements.clear();
        m_Grid.PlaceTitle(metrics, titleHeight, m_Placements);
        m_Grid.Draw(renderer, m_Placements);
        context.PushState();
        const float width = std::accumulate(m_ColumnWidths.begin(), m_ColumnWidths.end(), 0.0f);
        const float bottom = metrics.m_VisibleHeight;
        context.IntersectClip({0.0f, titleHeight}, {width, titleHeight}, {width, bottom}, {0.0f, bottom});
        firstBodyRow = 1;
    }
    // Runs from the last row back to firstBodyRow: with three rows and a fixed title, rows 2 and
    // 1. The test comes before the decrement, so the unsigned index can still reach row 0.
    for (size_t r = m_Rows.size(); r-- > firstBodyRow;)
        DrawRow(renderer, m_Rows[r]);
    m_Placements.clear();
    m_Grid.PlaceBody(metrics, m_Placements);
    m_Grid.Draw(renderer, m_Placements);
    // Balances the PushState above, which ran under the same condition.
    if (title)
        context.PopState();
}

// The two image names are added directly: until a row is selected no background shows
// m_SelectionBack, so the cells alone would not report it. Repeated names are not filtered here.
res::Result CTableWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    for (const Row& row : m_Rows)
    {
        for (const SCell& cell : row)
        {
            if (CollectPartDependencies(out, {cell.m_Content.Get(), cell.m_Back.Get()}) != res::ResOk)
                return res::ResFailed;
        }
    }
    for (const IdString* image : {&m_DefaultBackImage, &m_SelectionBack})
    {
        if (!image->IsEmpty())
            out.push_back(*image);
    }
    if (CollectPartDependencies(out, {m_ScrollWidget.Get()}) != res::ResOk)
        return res::ResFailed;
    if (m_Grid.CollectDependencies(out) != res::ResOk)
        return res::ResFailed;
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
