/*
 * Sets up a farm level for the trade dialog tests and drives it by frames, presses and coin
 * changes. The constructor registers widget kinds, offers the layouts, enters the level and plays
 * it past its start, in that order. It then drops the transcript so far and marks the log's
 * length, so that later counts leave the set-up out.
 */
#include "TradeFarm.h"

#include "../service/TransportContent.h"

#include "Common/UI/Window.h"
#include "Game/UI/SaleBoxWidget.h"
#include "GameWidgetKinds.h"

#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game::test
{
namespace
{

std::string LayoutsText(bool pausing)
{
    std::string gui = vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main_package" / "gui" / "gui.xml");
    // Each search starts again from the beginning and ends because the replaced text no longer
    // matches. Only this exact spelling of the attribute is changed.
    if (!pausing)
        for (size_t at = gui.find("pause_game=\"true\""); at != std::string::npos; at = gui.find("pause_game=\"true\""))
            gui.replace(at, 17, "pause_game=\"false\"");
    return gui;
}

} // namespace

const vx::core::CSettingsGroup* BoxesElement(const char* layout)
{
    const vx::core::CSettingsGroup* window =
        g_GuiFactory ? g_GuiFactory->FindGuiGroup(vx::IdString("gui"), vx::IdString("window"), layout) : nullptr;
    return window ? window->FindNamedChild(vx::IdString("boxes"), false) : nullptr;
}

std::vector<vx::core::CVector2> LockedPlaces(const vx::gui::CBaseWidget& dialog)
{
    // Only direct children are looked at, and the places come in child order; with none locked the
    // result is empty.
    std::vector<vx::core::CVector2> places;
    for (const auto& child : dialog.m_Children)
        if (child->GetId().Equals(CSaleBoxWidget::LockedTemplateId))
            places.push_back(child->GetPosition());
    return places;
}

SFarmContent PlaneContent()
{
    return TransportContent();
}

CTradeFarm::CTradeFarm(const SFarmContent& content, int level, bool pausing) : m_Harness(content, 11)
{
    // The kinds and layouts go in before Enter, so they are there when the level builds its
    // window.
    vx::gui::RegisterEngineWidgets();
    RegisterGameWidgets();
    EXPECT_EQ(vx::test::OfferGuiAsset(*g_GuiFactory, "gui", LayoutsText(pausing),
                                      vx::test::ReadXmlBody(std::filesystem::path(VX_DATA_SOURCE) / "main_package" /
                                                            "gui" / "templates.xml")),
              vx::res::ResOk);
    m_View = &m_Harness.Enter(level);
    EXPECT_TRUE(m_Harness.RunUntil([&] { return m_View->IsStarted(); }, 16, 1000));
    // The truck's, the airplane's and the animals' drops may end a little after the depot's.
    Run(3000);
    m_Harness.TakeTranscript();
    m_LinesBefore = m_Harness.Log().Lines().size();
}

CWindow& CTradeFarm::Parent()
{
    return m_Harness.Window()->GetWindow();
}

void CTradeFarm::SetCoins(int coins)
{
    // Adds the difference, which may be negative: holding 1000 and asked for 250, it adds -750.
    m_View->AddCoins(coins - m_View->GetCoinsCount());
}

void CTradeFarm::Run(int ms)
{
    // Time is rounded up to whole frames: 1000 ms takes 63 frames, or 1008 ms.
    for (int gone = 0; gone < ms; gone += 16)
        m_Harness.Step(16);
}

void CTradeFarm::Press(const vx::gui::CWidget& widget)
{
    const vx::core::CVector2 corner = widget.GetAbsolutePosition(true);
    const vx::core::CVector2& size = widget.GetSize();
    // The centre is cut to whole pixels: a corner at 100 with a width of 45 gives 122.
    const vx::core::CPoint at{static_cast<int>(corner.X + size.X * 0.5f), static_cast<int>(corner.Y + size.Y * 0.5f)};
    Parent().OnMouseDown(at, 0, 0, false);
    Parent().OnMouseUp(at, 0, 0, false);
    m_Harness.Step(16);
}

int CTradeFarm::Count(const std::string& text)
{
    int count = 0;
    // Taking the transcript uses it up, so a second call cannot count another text in the same
    // lines. A line counts once however often it holds the text.
    for (const std::string& line : m_Harness.TakeTranscript())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

int CTradeFarm::Assertions(const std::string& text)
{
    const auto& lines = m_Harness.Log().Lines();
    int count = 0;
    // Nothing is used up here; each call counts again from the same mark.
    for (size_t i = m_LinesBefore; i < lines.size(); ++i)
        count += lines[i].category == "assert" && lines[i].text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace game::test
