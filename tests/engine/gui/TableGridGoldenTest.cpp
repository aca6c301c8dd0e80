#include "vx/gui/TableWidget.h"

#include "support/GoldenImage.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/Surface.h"
#include "vx/gui/ScrollWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace vx::test
{
namespace
{

namespace gfx = platform::gfx;

constexpr uint32_t s_Width = 200;
constexpr uint32_t s_Height = 90;

// Fifteen 8-px frames: a 2-px line through the middle of each, in a shade of its own so that a piece in
// the wrong place shows, over a transparent ground.
graphics::CTexture* GridStrip(CTestRendering& rendering)
{
    graphics::CTexture* texture = rendering.Still(120, 8);
    graphics::CSurface& surface = *texture->m_Surface;
    surface.SetFlags(graphics::CSurface::FlagOwnPixels);
    surface.AllocatePixels();
    for (uint32_t y = 0; y < 8; ++y)
    {
        for (uint32_t x = 0; x < 120; ++x)
        {
            const uint32_t frame = x / 8;
            const uint32_t inFrame = x % 8;
            const bool line = inFrame == 3 || inFrame == 4 || y == 3 || y == 4;
            uint8_t* p = surface.GetPixels() + (y * 120 + x) * 4;
            p[0] = static_cast<uint8_t>(40 + frame * 12); // blue
            p[1] = static_cast<uint8_t>(60);
            p[2] = static_cast<uint8_t>(220 - frame * 10); // red
            p[3] = line ? 255 : 0;
        }
    }
    return texture;
}

// A 3 x 3 table of filled cells with a title row, two rows shown and the body scrolled by 10 px under the
// title: the title row and its line stay, the body's lines and cells are cut off below the title.
TEST(guiTableGridGolden, ATitleRowOverABodyScrolledByTenPixels)
{
    CResourceManagerScope manager;
    CTestRendering rendering(gfx::Backend::Headless, s_Width, s_Height);
    ASSERT_TRUE(rendering.Graphics().HasDevice());
    RegisterProbeKind();

    std::string rows;
    const char* shades[3][3] = {{"#255 90 90 140", "#255 100 100 150", "#255 110 110 160"},
                                {"#255 200 180 120", "#255 190 200 130", "#255 180 170 140"},
                                {"#255 130 190 120", "#255 140 180 110", "#255 120 200 130"}};
    for (const auto& row : shades)
    {
        rows += "<row>";
        for (const char* shade : row)
            rows += std::string(R"(<cell><probe_widget width="50" height="24" color=")") + shade +
                    R"("/></cell>)";
        rows += "</row>";
    }
    const CGuiXml xml(R"(<table_widget x="10" y="10" table_height="2" has_title="true">)"
                      R"(<named_object name="rows"><rows>)" +
                      rows + "</rows></named_object></table_widget>");
    const misc::CPtr<gui::CWidget> root = new gui::CWidget();
    root->SetSize(s_Width, s_Height);
    const misc::CPtr<gui::CTableWidget> table = new gui::CTableWidget();
    // An undrawn bar: only its value moves the body.
    const graphics::CImage none(static_cast<graphics::CTexture*>(nullptr));
    table->m_ScrollWidget = new gui::CScrollWidget(none, none, none, none, IdString());
    root->AddChild(table);
    table->LoadFromXml(xml.Element(), xml.Templates());
    table->m_Grid.CutStrip(graphics::CImage(GridStrip(rendering)));
    table->m_ScrollWidget->SetValue(10.0f);
    table->m_ScrollWidget->SetFlags(gui::CBaseWidget::FlagHidden);
    ASSERT_EQ(table->m_ScrollWidget->m_Flags & gui::CBaseWidget::FlagDisabled, 0u);

    root->Draw(rendering.Renderer());
    rendering.Renderer().GetBatcher().EndScene();
    gfx::GlDevice& gl = rendering.Graphics().Gl();
    EXPECT_TRUE(MatchesGolden("gui/table_grid", gl.CaptureBackBuffer(), s_Width, s_Height, gl.GetGlRenderer(),
                              gl.GetGlVersion()));
}

} // namespace
} // namespace vx::test
