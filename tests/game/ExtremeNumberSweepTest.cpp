#include "GamePackSweep.h"
#include "NumberSweep.h"

#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"

#include "Common/UI/ToolTips/TipWidget.h"

#include "vx/gui/GuiFactory.h"
#include "vx/gui/Widget.h"
#include "vx/gui/WidgetFactory.h"
#include "vx/gui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

using namespace vx;

using game::test::SNumberSite;

// The id of a line that opens an element with its id first (<kind id="...">), or empty.
std::string OpeningId(std::string_view line)
{
    if (line.empty() || line[0] != '<')
        return {};
    size_t kindEnd = 1;
    while (kindEnd < line.size() && (std::isalpha(static_cast<unsigned char>(line[kindEnd])) || line[kindEnd] == '_'))
        ++kindEnd;
    constexpr std::string_view IdKey = " id=\"";
    if (kindEnd == 1 || line.substr(kindEnd, IdKey.size()) != IdKey)
        return {};
    const size_t idBegin = kindEnd + IdKey.size();
    const size_t idEnd = line.find('"', idBegin);
    if (idEnd == std::string_view::npos || idEnd == idBegin)
        return {};
    return std::string(line.substr(idBegin, idEnd - idBegin));
}

// Numbers the sweep's loads never read as numbers: a label's text is shown as written; the goals' lines are
// read by the goal widgets that load "aim_column" and "aim_row" as their templates, and a trade dialog's
// "boxes" by the dialog, not by the plain widget the sweep loads (their own tests and fuzz target refuse such
// numbers).
bool IsReadAsNumber(const std::string& text, const SNumberSite& site)
{
    const std::string& key = site.m_Key;
    if (key == "text" || key == "line_x" || key == "line_y" || key == "line_width")
        return false;
    constexpr std::string_view BoxesOpen = "<named_object name=\"boxes\">";
    const size_t open = text.rfind(BoxesOpen, site.m_Begin);
    return open == std::string::npos || text.find("</named_object>", open) < site.m_Begin;
}

// The attribute that makes an element a tool tip's panel.
const IdString s_TipPointKey("tip_point");

// An element at the top of a file (a window or widget of the GUI, a template), by its place in the text.
struct SBlock
{
    size_t m_Begin = 0;
    size_t m_End = 0;
    std::string m_Id;
};

// The elements that open a line at exactly that indent with an id; each runs to the next or to a line
// indented less.
std::vector<SBlock> FindBlocks(const std::string& text, const std::string& indent)
{
    std::vector<SBlock> blocks;
    for (size_t line = 0; line < text.size();)
    {
        const size_t next = std::min(text.find('\n', line), text.size()) + 1;
        const std::string_view content(text.data() + line, next - 1 - line);
        const size_t spaces = content.find_first_not_of(' ');
        const std::string id = OpeningId(content.substr(std::min(spaces, content.size())));
        if (spaces == indent.size() && !id.empty())
        {
            if (!blocks.empty() && blocks.back().m_End == 0)
                blocks.back().m_End = line;
            blocks.push_back({line, 0, id});
        }
        else if (spaces < indent.size() && !blocks.empty() && blocks.back().m_End == 0)
        {
            blocks.back().m_End = line;
        }
        line = next;
    }
    if (!blocks.empty() && blocks.back().m_End == 0)
        blocks.back().m_End = text.size();
    return blocks;
}

const SBlock* BlockAt(const std::vector<SBlock>& blocks, size_t offset)
{
    for (const SBlock& block : blocks)
        if (offset >= block.m_Begin && offset < block.m_End)
            return &block;
    return nullptr;
}

bool Names(const std::string& text, const SBlock& block, const std::set<std::string>& ids)
{
    const std::string_view body(text.data() + block.m_Begin, block.m_End - block.m_Begin);
    return std::any_of(ids.begin(), ids.end(),
                       [&](const std::string& id) { return body.find('"' + id + '"') != std::string_view::npos; });
}

// The main package's shipped GUI loaded through the real factories over the built pack's pictures, fonts,
// clips and strings, on the recording device.
class ExtremeNumberSweep : public game::test::CGamePackSweep
{
protected:
    // Every window and widget at the top of the GUI's groups, each loaded from the texts and exercised.
    void RunGui(const std::string& gui, const std::string& templates, const std::set<std::string>& ids)
    {
        vx::gui::CGuiFactory factory;
        vx::gui::CGuiFactory* const previous = std::exchange(g_GuiFactory, &factory);
        ASSERT_EQ(test::OfferGuiAsset(factory, "swept", gui, templates), res::ResOk);
        const IdString asset("swept");
        const core::CSettingsGroup* root = factory.GetRoot(asset)->FindChild(IdString("GUI"), false);
        ASSERT_NE(root, nullptr);
        const core::CSettingsGroup& templateGroup = *factory.GetTemplates(asset);
        const vx::gui::CWidgetFactory& kinds = vx::gui::CWidgetFactory::Instance();
        for (const core::CSettingsGroup::Ptr& group : root->Children())
        {
            for (const core::CSettingsGroup::Ptr& element : group->Children())
            {
                if (!ids.count(element->GetAttribute(IdString("id"))))
                    continue;
                const IdString kind(element->Name().Text());
                if (element->FindAttribute(s_TipPointKey))
                {
                    // A tool tip's panel, which the tool tip classes load themselves.
                    const misc::CPtr<game::CTipWidget> tip =
                        new game::CTipWidget(IdString(element->GetAttribute(IdString("id"))));
                    Exercise(*tip);
                }
                else if (kind == IdString("window"))
                {
                    const misc::CPtr<vx::gui::CWindow> window = new vx::gui::CWindow();
                    window->LoadFromXml(*element, templateGroup);
                    window->OnLoaded();
                    Exercise(*window);
                }
                else if (kinds.IsRegistered(kind))
                {
                    const misc::CPtr<vx::gui::CWidget> widget = kinds.Create(kind);
                    widget->LoadFromXml(*element, templateGroup);
                    Exercise(*widget);
                }
            }
        }
        g_GuiFactory = previous;
    }

    // The top elements of the GUI a number at the offset reaches: the one holding it, or those that name its
    // template or a template that names it.
    static std::set<std::string> Reached(const std::string& gui, const std::string& templates, bool inTemplates,
                                         size_t offset)
    {
        const std::vector<SBlock> elements = FindBlocks(gui, "    ");
        std::set<std::string> ids;
        if (!inTemplates)
        {
            if (const SBlock* element = BlockAt(elements, offset))
                ids.insert(element->m_Id);
            return ids;
        }
        const std::vector<SBlock> looks = FindBlocks(templates, "  ");
        const SBlock* look = BlockAt(looks, offset);
        std::set<std::string> named;
        if (look)
            named.insert(look->m_Id);
        for (size_t before = 0; before != named.size();)
        {
            before = named.size();
            for (const SBlock& other : looks)
                if (Names(templates, other, named))
                    named.insert(other.m_Id);
        }
        for (const SBlock& element : elements)
            if (Names(gui, element, named))
                ids.insert(element.m_Id);
        return ids;
    }

    // Each number of one of the two texts set to each extreme in turn; the number of variants run.
    size_t SweepGui(const std::string& gui, const std::string& templates, bool sweepTemplates)
    {
        const std::string& swept = sweepTemplates ? templates : gui;
        return m_Sweep.Sweep(
            sweepTemplates ? "templates.xml" : "gui.xml", swept,
            [&](const std::string& mutated, const SNumberSite& site)
            {
                RunGui(sweepTemplates ? gui : mutated, sweepTemplates ? mutated : templates,
                       Reached(gui, templates, sweepTemplates, site.m_Begin));
            },
            [&](const SNumberSite& site) { return IsReadAsNumber(swept, site); });
    }

    const std::filesystem::path m_Folder = std::filesystem::path(VX_DATA_SOURCE) / "main_package" / "gui";
    const std::string m_GuiText = test::ReadXmlBody(m_Folder / "gui.xml");
    const std::string m_TemplatesText = test::ReadXmlBody(m_Folder / "templates.xml");
};

// The two texts run as two cases, side by side under CTest.
TEST_F(ExtremeNumberSweep, EveryNumberOfTheShippedGuiAtEachExtremeLoadsDrawsAndTakesAClick)
{
    ASSERT_FALSE(m_GuiText.empty());
    ASSERT_FALSE(m_TemplatesText.empty());
    const size_t variants = SweepGui(m_GuiText, m_TemplatesText, false);
    EXPECT_GT(variants, 0u);
    RecordProperty("variants", static_cast<int>(variants));
}

TEST_F(ExtremeNumberSweep, EveryNumberOfTheShippedTemplatesAtEachExtremeLoadsDrawsAndTakesAClick)
{
    ASSERT_FALSE(m_GuiText.empty());
    ASSERT_FALSE(m_TemplatesText.empty());
    const size_t variants = SweepGui(m_GuiText, m_TemplatesText, true);
    EXPECT_GT(variants, 0u);
    RecordProperty("variants", static_cast<int>(variants));
}

} // namespace
