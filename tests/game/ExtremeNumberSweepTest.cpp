#include "GamePackFixture.h"

#include "GameWidgetKinds.h"

#include "support/ScopedApplicationInfo.h"
#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"

#include "vx/graphics/D3D9Batcher.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/Widget.h"
#include "vx/gui/WidgetFactory.h"
#include "vx/gui/Window.h"
#include "vx/misc/FloatToInt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

using namespace vx;

// Each number of the shipped data is set in turn to each of these.
constexpr const char* s_Extremes[] = {"nan", "inf", "-inf", "1e20", "-1e20", "4294967295", "-2147483649", "3e9"};

// A variant runs in milliseconds; one that takes this long loops on its number.
constexpr std::chrono::seconds kBound(2);

bool IsFinite(const std::string& value)
{
    return value != "nan" && value != "inf" && value != "-inf";
}

// An attribute whose whole value is a decimal number, by its place in the text.
struct SNumberSite
{
    size_t m_Begin = 0;
    size_t m_Size = 0;
    std::string m_Key;
};

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Every name="value" whose value starts like a number and reads whole as one.
std::vector<SNumberSite> FindNumbers(const std::string& text)
{
    std::vector<SNumberSite> sites;
    for (size_t quote = text.find("=\""); quote != std::string::npos; quote = text.find("=\"", quote + 2))
    {
        size_t nameBegin = quote;
        while (nameBegin > 0 && IsNameChar(text[nameBegin - 1]))
            --nameBegin;
        const size_t valueBegin = quote + 2;
        const size_t valueEnd = text.find('"', valueBegin);
        if (nameBegin == quote || valueEnd == std::string::npos || valueEnd == valueBegin)
            continue;
        if (std::string_view("-+.0123456789").find(text[valueBegin]) == std::string_view::npos)
            continue;
        const std::string value = text.substr(valueBegin, valueEnd - valueBegin);
        char* end = nullptr;
        std::strtod(value.c_str(), &end);
        if (*end == '\0')
            sites.push_back({valueBegin, value.size(), text.substr(nameBegin, quote - nameBegin)});
    }
    return sites;
}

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

// Keys whose numbers the sweep's loads never read as numbers: a label's text is shown as written, and a tool
// tip's "delta" is read by the tool tip classes, which load their layouts themselves.
bool IsReadAsNumber(const std::string& key)
{
    return key != "text" && key != "delta";
}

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

size_t LineOf(const std::string& text, size_t offset)
{
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The main package's shipped GUI loaded through the real factories over the built pack's pictures, fonts,
// clips and strings, on the recording device.
class ExtremeNumberSweep : public game::test::CGamePackFixture
{
protected:
    ExtremeNumberSweep() : CGamePackFixture("en", 960, 540, platform::gfx::Backend::Recording)
    {
        EXPECT_TRUE(m_Info.Merge(test::ReadXmlBody(VX_DATA_SOURCE "/main/config/config.xml")));
        game::RegisterGameWidgets();
        m_Renderer.DisableAspectKeeping();
        m_Renderer.SetSourceSize(1920, 1080);
    }

    // A frame, a click at the widget's centre, and a frame that is drawn.
    void Exercise(vx::gui::CBaseWidget& widget)
    {
        widget.Update();
        const core::CVector2 size = widget.GetSize();
        const vx::gui::CBaseWidget::Point centre{misc::SaturateToInt32(size.X / 2, 0),
                                                 misc::SaturateToInt32(size.Y / 2, 0)};
        for (const bool listener : {false, true})
            widget.OnMouseDown(centre, 0, 0, listener);
        for (const bool listener : {false, true})
            widget.OnMouseUp(centre, 0, 0, listener);
        core::CTimeSystem::Instance().Advance();
        widget.Update();
        if (m_Renderer.BeginFrame())
        {
            widget.Draw(m_Renderer);
            m_Renderer.GetBatcher().EndScene();
        }
        m_Graphics.Recording().ClearRecords();
    }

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
                if (kind == IdString("window"))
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

    // Whether the variant logged a warning or an error, or the same value of the same key was reported
    // before (the settings tree reports each bad value of an element's key once per run).
    bool Logged(size_t firstLine, const SNumberSite& site, const std::string& value)
    {
        const std::string reported = '"' + site.m_Key + "\" value \"" + value + '"';
        bool logged = m_Reported.count(reported) != 0;
        const std::vector<test::CLogCapture::Line> lines = m_Log.Lines();
        for (size_t i = firstLine; i < lines.size(); ++i)
        {
            if (lines[i].level < misc::LogWarning)
                continue;
            logged = true;
            if (lines[i].text.find(reported) != std::string::npos)
                m_Reported.insert(reported);
        }
        return logged;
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
        size_t variants = 0;
        for (const SNumberSite& site : FindNumbers(swept))
        {
            const std::set<std::string> ids = Reached(gui, templates, sweepTemplates, site.m_Begin);
            for (const std::string value : s_Extremes)
            {
                std::string mutated = swept;
                mutated.replace(site.m_Begin, site.m_Size, value);
                SCOPED_TRACE((sweepTemplates ? "templates.xml:" : "gui.xml:") +
                             std::to_string(LineOf(swept, site.m_Begin)) + " " + site.m_Key + "=\"" + value + "\"");
                const size_t firstLine = m_Log.Lines().size();
                const auto start = std::chrono::steady_clock::now();
                RunGui(sweepTemplates ? gui : mutated, sweepTemplates ? mutated : templates, ids);
                EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
                if (!IsFinite(value) && IsReadAsNumber(site.m_Key))
                {
                    EXPECT_TRUE(Logged(firstLine, site, value)) << "a refused number logs a line";
                }
                ++variants;
            }
        }
        return variants;
    }

    // The game's configuration: the buttons' tween effects read it.
    test::CScopedApplicationInfo m_Info{"<settings debug=\"0\"/>"};
    std::set<std::string> m_Reported;
};

TEST_F(ExtremeNumberSweep, EveryNumberOfTheShippedGuiAtEachExtremeLoadsDrawsAndTakesAClick)
{
    const std::filesystem::path folder = std::filesystem::path(VX_DATA_SOURCE) / "main_package" / "gui";
    const std::string gui = test::ReadXmlBody(folder / "gui.xml");
    const std::string templates = test::ReadXmlBody(folder / "templates.xml");
    ASSERT_FALSE(gui.empty());
    ASSERT_FALSE(templates.empty());
    const size_t variants = SweepGui(gui, templates, false) + SweepGui(gui, templates, true);
    EXPECT_GT(variants, 0u);
    RecordProperty("variants", static_cast<int>(variants));
}

} // namespace
