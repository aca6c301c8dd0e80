/*
 * Loads tables from XML and checks column sharing, scrolling, selection, clipping and padding.
 * Load attaches each table to a logging probe and then clears the log, and LoadTen builds the
 * ten-row table on which most scrolling and selection tests rely. Mouse calls go straight to the
 * table in its own coordinates, and their effect is read from its members, from the cell textures
 * and from the probe's log. Column widths follow from SetSize and from whether the scroll bar is
 * shown, so the bar has to be up to date before a resize.
 */
#include "vx/gui/TableWidget.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/ScrollWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vx::test
{
namespace
{

using gui::CTableWidget;

// Used as a mask: 0 means the bar is shown and enabled, the full value means it is neither.
constexpr uint32_t kHiddenAndDisabled = gui::CBaseWidget::FlagHidden | gui::CBaseWidget::FlagDisabled;

// The plain template has neither lines nor a scroll bar, so its columns share the whole width. The
// prices template has both, and a background for selected cells.
const std::string s_Templates = R"(<GUITemplates>
    <table_template id="prices" default_back_image="cell_back" default_selection_back="cell_picked"
                    lines_image="grid" scroll_template="bar"/>
    <table_template id="plain" default_back_image="cell_back"/>
    <scroll_template id="bar" back_image="bar_back" thumb_image="bar_thumb" top_image="bar_top"
                     bottom_image="bar_bottom"/>
</GUITemplates>)";

// A row of cells "w x h" with a flex each, written as the element's cells.
std::string Row(std::initializer_list<std::string> cells)
{
    // Each string is the attribute list of one cell. An empty list gives a row without cells.
    std::string row = "<row>";
    for (const std::string& cell : cells)
        row += "<cell " + cell + "/>";
    return row + "</row>";
}

// Tables under a probe that logs their events.
class guiTableWidget : public testing::Test
{
protected:
    // The bar images are 16 px wide, which is the 16 taken off the table's width in the tests
    // below. The images must be registered before a table that names them is loaded.
    guiTableWidget()
    {
        for (const char* id : {"bar_back", "bar_thumb", "bar_top", "bar_bottom"})
            EXPECT_EQ(m_Images.Add(id, 16, 16), res::ResOk);
        for (const char* id : {"cell_back", "cell_picked", "cell_title"})
            EXPECT_EQ(m_Images.Add(id, 8, 8), res::ResOk);
        EXPECT_EQ(m_Images.Add("grid", 120, 8), res::ResOk);
    }

    // The rows sit inside a named object called "rows", not directly under the table element. The
    // log is cleared last, so events counted later come from the test's own calls.
    misc::CPtr<CTableWidget> Load(const std::string& attributes, const std::string& rows)
    {
        const CGuiXml xml("<table_widget " + attributes + R"(><named_object name="rows"><rows>)" + rows +
                              "</rows></named_object></table_widget>",
                          s_Templates);
        misc::CPtr<CTableWidget> table = new CTableWidget();
        m_Parent->AddChild(table);
        table->LoadFromXml(xml.Element(), xml.Templates());
        m_Log.clear();
        return table;
    }

    // Ten rows of two cells, 20 px high; the first holds titles.
    misc::CPtr<CTableWidget> LoadTen(const std::string& attributes)
    {
        // Column 0 is weighted and column 1 fixed at 40. The first row names its own background,
        // so a test can see that selection leaves it alone. It is treated as a title only if the
        // attributes contain has_title.
        std::string rows = Row({R"(flex="1" width="30" height="20" back_image="cell_title")",
                                R"(width="40" height="20" back_image="cell_title")"});
        for (int i = 1; i < 10; ++i)
            rows += Row({R"(flex="1" width="30" height="20")", R"(width="40" height="20")"});
        return Load(R"(table_template="prices" )" + attributes, rows);
    }

    // Names a cell's background by comparing texture pointers with those the factory holds for the
    // three ids, and returns m_None if none matches. The cell must have a background widget, as it
    // is dereferenced unchecked. The result refers to a member of the fixture, so it stays valid
    // for the whole test.
    const IdString& BackOf(const CTableWidget& table, int row, int column) const
    {
        const graphics::CTexture* texture = table.m_Rows[row][column].m_Back->GetImage().m_Texture;
        for (const IdString* id : {&m_CellBack, &m_CellPicked, &m_CellTitle})
            if (texture == m_Rendering.Factory().GetTexture(*id))
                return *id;
        return m_None;
    }

    // The entire line has to match, including the space after "from" where the id of the source
    // would follow.
    size_t Events(const std::string& line) const { return std::count(m_Log.begin(), m_Log.end(), line); }

    // The image assets need the rendering's factory and the probe needs the log's address, so the
    // order of these members must be kept.
    CResourceManagerScope m_Manager;
    mutable CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CImageAssets m_Images{m_Rendering.Factory()};
    CProbeWidget::Log m_Log;
    misc::CPtr<CProbeWidget> m_Parent = CProbeWidget::Make(&m_Log, "parent", 0, 0, 1000);
    const IdString m_CellBack{"cell_back"}, m_CellPicked{"cell_picked"}, m_CellTitle{"cell_title"}, m_None;
};

TEST_F(guiTableWidget, WeightedColumnsShareWhatTheFixedOnesAndTheBarLeave)
{
    const std::string row = Row({R"(flex="1" width="10" height="20")", R"(flex="2" width="10" height="20")",
                                 R"(width="40" height="20")"});
    const misc::CPtr<CTableWidget> plain = Load(R"(table_template="plain")", row);
    plain->SetSize(340, 20);
    // The fixed column takes 40 of 340, and the remaining 300 are split 1 to 2 into 100 and 200.
    // The third column therefore starts at 300.
    EXPECT_EQ(plain->m_ColumnWidths, (std::vector<float>{100, 200, 40}));
    EXPECT_FLOAT_EQ(plain->m_Rows[0][1].m_Content->m_Size.X, 200.0f);
    EXPECT_FLOAT_EQ(plain->m_Rows[0][2].m_Back->m_Position.X, 300.0f);

    // With the bar shown they share what is left of it; hidden, the full width.
    const misc::CPtr<CTableWidget> scrolled =
        Load(R"(table_template="prices" table_height="1")", row + row);
    // Two rows with a table height of one leave a row to scroll to, so the bar is shown.
    ASSERT_EQ(scrolled->m_ScrollWidget->m_Flags & kHiddenAndDisabled, 0u);
    scrolled->SetSize(340, 20);
    // The bar and the fixed column leave 340 - 16 - 40 = 284, a third of which, about 94.67, goes
    // to the column of weight 1.
    EXPECT_FLOAT_EQ(scrolled->m_ColumnWidths[0], (340.0f - 16 - 40) / 3);
    EXPECT_FLOAT_EQ(scrolled->m_ColumnWidths[1], 2 * (340.0f - 16 - 40) / 3);
    scrolled->m_TableHeight = 0;
    // Changing the height alone does not hide the bar. This call does, and it comes before SetSize
    // so that the columns are shared without the bar's 16 px.
    scrolled->UpdateScrollBar();
    scrolled->SetSize(340, 40);
    EXPECT_EQ(scrolled->m_ColumnWidths, (std::vector<float>{100, 200, 40}));
}

TEST_F(guiTableWidget, ATitleRowStaysAboveABodyScrolledInPixels)
{
    const misc::CPtr<CTableWidget> table = LoadTen(R"(table_height="4" has_title="true")");
    // The table height counts rows including the title: 4 * 20 = 80.
    EXPECT_FLOAT_EQ(table->m_Size.Y, 80.0f);
    const gui::CScrollWidget& bar = *table->m_ScrollWidget;
    EXPECT_EQ(bar.m_Flags & kHiddenAndDisabled, 0u);
    // The bar belongs to the body alone. It starts below the 20 px title and covers the remaining
    // 60.
    EXPECT_FLOAT_EQ(bar.m_Position.Y, 20.0f);
    EXPECT_FLOAT_EQ(bar.m_Size.Y, 60.0f);
    // The maximum is the full height of the body, 9 * 20, and not the distance it can scroll. The
    // page size is held separately.
    EXPECT_FLOAT_EQ(bar.m_MaxValue, 180.0f); // rows 1 to 9
    EXPECT_FLOAT_EQ(bar.m_PageSize, 60.0f);  // rows 1 to 3
    EXPECT_FLOAT_EQ(bar.m_MouseWheelK, 12.0f);
    EXPECT_FLOAT_EQ(bar.m_ButtonValue, 35.0f);
    EXPECT_FLOAT_EQ(bar.m_Position.X, table->m_Size.X - 16);

    // The value is in pixels, so rows can stop halfway: row 1 moves from 20 to 10 and row 9 from
    // 180 to 170, while the title stays at 0.
    table->m_ScrollWidget->SetValue(10.0f);
    EXPECT_FLOAT_EQ(table->m_Rows[0][0].m_Content->m_Position.Y, 0.0f);
    EXPECT_FLOAT_EQ(table->m_Rows[1][0].m_Content->m_Position.Y, 10.0f);
    EXPECT_FLOAT_EQ(table->m_Rows[9][1].m_Back->m_Position.Y, 170.0f);
    // The title lies on the top layer because scrolled rows pass beneath it.
    EXPECT_EQ(table->m_Rows[0][0].m_Content->m_Layer, UINT32_MAX);

    // Every row shown: no bar, all rows laid out.
    for (const char* height : {R"(table_height="0")", R"(table_height="10")", R"(table_height="")"})
    {
        // A height of 0, an empty one and one equal to the number of rows all mean that nothing
        // needs scrolling: 10 * 20 = 200.
        const misc::CPtr<CTableWidget> all = LoadTen(height);
        EXPECT_EQ(all->m_ScrollWidget->m_Flags & kHiddenAndDisabled, kHiddenAndDisabled) << height;
        EXPECT_FLOAT_EQ(all->m_Size.Y, 200.0f) << height;
    }
}

TEST_F(guiTableWidget, PressesSelectBodyRowsBySwappingTheirBackgrounds)
{
    const misc::CPtr<CTableWidget> table = LoadTen(R"(table_height="4" has_title="true" enable_selection="true")");
    // y = 5 is in the title, which refuses the press and the double click and raises no event for
    // either.
    EXPECT_FALSE(table->OnMouseDown({5, 5}, 0, 0, false));
    EXPECT_EQ(table->m_SelectedRow, CTableWidget::NoRow);
    EXPECT_FALSE(table->OnDoubleClick({5, 5}, 0, false));
    EXPECT_TRUE(m_Log.empty());

    // y = 25 falls in row 1, from 20 to 40. Button 1 selects as button 0 does, and the second
    // press on the same row raises no further event.
    table->OnMouseDown({5, 25}, 1, 0, false);
    EXPECT_EQ(table->m_SelectedRow, 1);
    EXPECT_EQ(BackOf(*table, 1, 0), m_CellPicked);
    EXPECT_EQ(Events("parent Event row_selected from "), 1u);
    table->OnMouseDown({5, 25}, 0, 0, false);
    EXPECT_EQ(Events("parent Event row_selected from "), 1u);

    // y = 45 falls in row 2. The old row gets its default background back in both cells, the new
    // one is marked across its width, and the title keeps its own image.
    table->OnMouseDown({35, 45}, 0, 0, false);
    EXPECT_EQ(table->m_SelectedRow, 2);
    EXPECT_EQ(BackOf(*table, 1, 0), m_CellBack);
    EXPECT_EQ(BackOf(*table, 1, 1), m_CellBack);
    EXPECT_EQ(BackOf(*table, 2, 1), m_CellPicked);
    EXPECT_EQ(BackOf(*table, 0, 1), m_CellTitle);
    EXPECT_EQ(Events("parent Event row_selected from "), 2u);

    table->OnDoubleClick({5, 45}, 0, false);
    EXPECT_EQ(Events("parent Event table_double_click from "), 1u);

    // Without selection a press selects nothing, and a double click still raises.
    const misc::CPtr<CTableWidget> fixed = LoadTen(R"(table_height="4")");
    // Loading this table cleared the log, so the counts start from zero again. Without has_title
    // row 0 belongs to the body, which is why the double click at y = 5 is raised here.
    fixed->OnMouseDown({5, 25}, 0, 0, false);
    EXPECT_EQ(fixed->m_SelectedRow, CTableWidget::NoRow);
    fixed->OnDoubleClick({5, 5}, 0, false);
    EXPECT_EQ(Events("parent Event table_double_click from "), 1u);
}

TEST_F(guiTableWidget, AFixedTitleClipsTheBodyRowsBelowIt)
{
    const misc::CPtr<CTableWidget> table = LoadTen(R"(table_height="4" has_title="true")");
    // Moves row 1 up to y = 10, so that its upper half would lie over the title if it were not
    // clipped.
    table->m_ScrollWidget->SetValue(10.0f);
    CProbeWidget::Log drawn;
    table->m_Rows[0][0].m_Content->AddChild(CProbeWidget::Make(&drawn, "title", 0, 0, 5));
    table->m_Rows[1][0].m_Content->AddChild(CProbeWidget::Make(&drawn, "body", 0, 0, 5));
    // Drawing makes the two probes report their position and clip rectangle, and their order in
    // the log is the order of drawing.
    table->Draw(m_Rendering.Renderer());
    // The title row first, clipped by the table; the body below the title, as wide as the grid.
    const std::string grid = std::to_string(int(table->m_ColumnWidths[0] + table->m_ColumnWidths[1]));
    // Both clips end at the table's 80 px. The title may use the full width of the table, whereas
    // the body starts at 20 and stops at the last column, which leaves out the bar.
    const std::vector<std::string> expected = {
        "title Render at (0,0) color (255,255,255,255) clip (0,0)-(" + std::to_string(int(table->m_Size.X)) + ",80)",
        "body Render at (0,10) color (255,255,255,255) clip (0,20)-(" + grid + ",80)",
    };
    EXPECT_EQ(drawn, expected);

    // Without a fixed title nothing but the table's own rectangle clips.
    const misc::CPtr<CTableWidget> all = LoadTen(R"(has_title="true")");
    drawn.clear();
    all->m_Rows[1][0].m_Content->AddChild(CProbeWidget::Make(&drawn, "body", 0, 0, 5));
    all->Draw(m_Rendering.Renderer());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], "body Render at (0,20) color (255,255,255,255) clip (0,0)-(" +
                            std::to_string(int(all->m_Size.X)) + ",200)");
}

TEST_F(guiTableWidget, ShortRowsArePaddedWithEmptyCells)
{
    // The plain template has no selection background, so the table's own attribute supplies it.
    // The rows have two, one and no cells, and the longest sets the number of columns.
    const misc::CPtr<CTableWidget> table =
        Load(R"(table_template="plain" enable_selection="true" selection_back="cell_picked")",
             Row({R"(width="30" height="20")", R"(width="40" height="20" back_image="cell_title")"}) +
                 Row({R"(width="50" height="10")"}) + "<row/>");
    ASSERT_EQ(table->m_RowCount, 3);
    EXPECT_EQ(table->m_ColumnCount, 2);
    EXPECT_EQ(table->m_Rows[1].size(), 2u);
    // A padding cell exists in the row but has no content, so code that walks the cells must check
    // for null.
    EXPECT_EQ(table->m_Rows[1][1].m_Content, nullptr);
    // Each column is as wide as its widest cell, max(30, 50) = 50, and each row as high as its
    // tallest, which is 0 for the empty row.
    EXPECT_EQ(table->m_ColumnWidths, (std::vector<float>{50, 40}));
    EXPECT_EQ(table->m_RowHeights, (std::vector<float>{20, 10, 0}));
    EXPECT_EQ(BackOf(*table, 0, 0), m_CellBack);
    EXPECT_EQ(BackOf(*table, 0, 1), m_CellTitle);

    // The padding takes no part in hits or drawing.
    EXPECT_FALSE(table->OnMouseDown({60, 25}, 0, 0, false));
    EXPECT_EQ(table->m_SelectedRow, CTableWidget::NoRow);
    table->OnMouseDown({10, 25}, 0, 0, false);
    EXPECT_EQ(table->m_SelectedRow, 1);
    EXPECT_EQ(BackOf(*table, 1, 0), m_CellPicked);
    // Nothing is compared afterwards: the call is there to show that drawing gets past cells
    // without content.
    table->Draw(m_Rendering.Renderer());
}

TEST_F(guiTableWidget, ANegativeFlexKeepsItsColumnFixed)
{
    CLogCapture log;
    const misc::CPtr<CTableWidget> table = Load(
        R"(table_template="plain")", Row({R"(flex="1" width="10" height="20")", R"(flex="-3" width="40" height="20")"}));
    // The -3 is stored as 0, which means a fixed width, and is logged once. The column keeps its
    // 40 px and the weighted one gets 200 - 40 = 160.
    EXPECT_EQ(table->m_Rows[0][1].m_Flex, 0);
    EXPECT_EQ(log.CountContaining("below 0"), 1u);
    table->SetSize(200, 20);
    EXPECT_EQ(table->m_ColumnWidths, (std::vector<float>{160, 40}));
}

TEST_F(guiTableWidget, FlexWeightsWhoseSumPassesTheIntRangeShareAlike)
{
    // The weights add up to 4,000,000,000, past the int limit of 2,147,483,647. Summed as int they
    // could turn negative and give widths below zero.
    const misc::CPtr<CTableWidget> table =
        Load(R"(table_template="plain")", Row({R"(flex="2000000000" width="10" height="20")",
                                               R"(flex="2000000000" width="10" height="20")"}));
    table->SetSize(200, 20);
    ASSERT_EQ(table->m_ColumnWidths.size(), 2u);
    EXPECT_GT(table->m_ColumnWidths[0], 0.0f);
    // Equal weights must give exactly equal widths, so no tolerance is used.
    EXPECT_EQ(table->m_ColumnWidths[0], table->m_ColumnWidths[1]);
    EXPECT_TRUE(std::isfinite(table->GetContentSize().X));
}

TEST_F(guiTableWidget, TheBodyWheelsThroughTheBarAndATableIsNotCloned)
{
    const misc::CPtr<CTableWidget> table = LoadTen(R"(table_height="4" has_title="true")");
    // The wheel turns over the body, not over the bar, and the table passes it on. One notch of -1
    // adds 12 to the value, which moves row 1 from 20 to 8.
    EXPECT_TRUE(table->OnMouseWheel({5, 50}, -1, 0, false));
    EXPECT_FLOAT_EQ(table->m_ScrollWidget->m_Value, 12.0f);
    EXPECT_FLOAT_EQ(table->m_Rows[1][0].m_Content->m_Position.Y, 8.0f);

    CLogCapture log;
    // As with the tab widget, cloning gives null and one log line.
    EXPECT_EQ(gui::CloneWidget(*table), nullptr);
    EXPECT_EQ(log.CountContaining("not cloned"), 1u);
}

} // namespace
} // namespace vx::test
