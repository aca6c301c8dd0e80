/*
 * Draws one fixed widget tree on a headless device and compares the back buffer with a stored
 * picture. The tree is loaded from XML and arranged by its layout boxes; some widgets are then
 * moved, clipped or turned by hand before the single draw. The order matters, since the arranging
 * sets positions that the test afterwards replaces.
 */
#include "vx/gui/BaseWidget.h"

#include "support/GoldenImage.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/ScopedDebugRender.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vx::test
{
namespace
{

namespace gfx = platform::gfx;

constexpr uint32_t s_Width = 320;
constexpr uint32_t s_Height = 180;

// One frame of a widget tree on headless OpenGL with the debug outlines on: the flex row and the vertical
// box of the layout cases as filled probes, a half-transparent child under a half-transparent parent, a
// clipping parent cutting its overhanging child, and a box turned by 30 degrees.
TEST(guiWidgetTreeGolden, LayoutColourClippingAndOutlines)
{
    CResourceManagerScope manager;
    CTestRendering rendering(gfx::Backend::Headless, s_Width, s_Height);
    // Stops the test here without a device, as the drawing and the capture below go through it.
    ASSERT_TRUE(rendering.Graphics().HasDevice());
    const CScopedDebugRender outlines(true);
    // The XML below uses probe_widget elements, so the kind has to be registered before the tree
    // is loaded.
    RegisterProbeKind();
    const misc::CPtr<gui::CWidget> root = LoadWidget(
        R"(<box_widget width="320" height="180" orient="vertical" align="start">)"
        R"(<box_widget id="row" width="300" height="40">)"
        R"(<named_object name="insets"><insets left="10" right="10"/></named_object>)"
        R"(<probe_widget width="80" color="#255 200 70 60"/><probe_widget flex="1" color="#255 70 160 80"/>)"
        R"(<probe_widget flex="2" color="#255 60 90 200"/></box_widget>)"
        R"(<box_widget id="column" width="200" height="100" orient="vertical" align="center" pack="end">)"
        R"(<named_object name="insets"><insets left="10" right="10" top="10" bottom="10"/></named_object>)"
        R"(<probe_widget width="50" height="20" color="#255 230 190 50"/>)"
        R"(<probe_widget width="80" height="30" color="#255 160 80 200"/></box_widget>)"
        R"(<probe_widget id="faded" abs_pos="true" x="225" y="60" width="40" height="40" color="#128 255 255 255">)"
        R"(<probe_widget abs_pos="true" x="15" y="15" width="40" height="40" color="#128 80 160 255"/>)"
        R"(</probe_widget>)"
        R"(<probe_widget id="clipper" abs_pos="true" x="275" y="60" width="40" height="40" color="#255 200 200 200">)"
        R"(<probe_widget abs_pos="true" x="20" y="20" width="40" height="40" color="#255 240 220 80"/>)"
        R"(</probe_widget>)"
        R"(<probe_widget id="turned" abs_pos="true" x="245" y="125" width="50" height="30" color="#255 220 220 220"/>)"
        R"(</box_widget>)");
    // The row is 300 wide with insets of 10 on both sides, which leaves 280. The fixed probe takes
    // 80 of that, and the two flexible ones share the remaining 200.
    root->GetLayoutBox()->Arrange();
    // Set after the arranging, which would otherwise place the row and the column again.
    root->FindChild(IdString("row"), false)->m_Position = {10, 5};
    root->FindChild(IdString("column"), false)->m_Position = {10, 60};
    // The child starts at (20,20) and is 40 x 40 in a parent of the same size, so only its upper
    // left 20 x 20 may show.
    root->FindChild(IdString("clipper"), false)->SetFlags(gui::CBaseWidget::FlagClip);
    core::CMatrix3 turn;
    turn.SetRotation(std::numbers::pi_v<float> / 6);
    root->FindChild(IdString("turned"), false)->SetTransform(turn);

    root->Draw(rendering.Renderer());
    // Ends the batch before the capture, so that the picture holds all that was drawn.
    rendering.Renderer().GetBatcher().EndScene();
    gfx::GlDevice& gl = rendering.Graphics().Gl();
    EXPECT_TRUE(MatchesGolden("gui/widget_tree", gl.CaptureBackBuffer(), s_Width, s_Height,
                              gl.GetGlRenderer(), gl.GetGlVersion()));
}

} // namespace
} // namespace vx::test
