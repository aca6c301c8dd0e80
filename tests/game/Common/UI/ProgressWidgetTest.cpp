/*
 * Loads progress bars from elements and checks the two things that depend on their attributes: the
 * value with the width of the fill, and the place where the bar is drawn. The first is read from
 * the widget, the second from the vertices drawn in one frame. Both images are 200 x 20 like the
 * bar, so a value turns directly into pixels.
 */
#include "Common/UI/ProgressWidget.h"

#include "UiFixture.h"

#include "support/ResourceManagerScope.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

// Bars of 200 x 20 over a frame and a fill of that size.
class ProgressWidget : public CUiFixture
{
protected:
    // The images must be on offer before a bar is loaded, since each element names them as its
    // frame and fill.
    ProgressWidget()
    {
        EXPECT_EQ(m_Images.Add("frame", 200, 20), vx::res::ResOk);
        EXPECT_EQ(m_Images.Add("fill", 200, 20), vx::res::ResOk);
    }

    static vx::misc::CPtr<CProgressWidget> Load(const std::string& attributes)
    {
        const vx::test::CGuiXml xml(R"(<progress_widget frame="frame" progress="fill" width="200" height="20" )" +
                                    attributes + "/>");
        vx::misc::CPtr<CProgressWidget> bar = new CProgressWidget();
        bar->LoadFromXml(xml.Element(), xml.Templates());
        return bar;
    }

    vx::test::CResourceManagerScope m_Manager;
    // Needs the rendering of the base class, which is complete before the members here are built.
    vx::test::CImageAssets m_Images{m_Rendering.Factory()};
};

TEST_F(ProgressWidget, TheLoadedValueIsClampedToTheBar)
{
    // A value of 0.25 gives a fill of 50 out of 200, and 1.5 is cut to the full 200. Infinity does
    // not count as a large number: like "nan" and an empty value it gives zero.
    const std::pair<const char*, float> cases[] = {
        {R"(value="0.25")", 0.25f}, {R"(value="1.5")", 1.0f}, {R"(value="-2")", 0.0f},
        {R"(value="")", 0.0f},      {"", 0.0f},
        {R"(value="nan")", 0.0f},   {R"(value="inf")", 0.0f},
    };
    for (const auto& [attributes, value] : cases)
    {
        const vx::misc::CPtr<CProgressWidget> bar = Load(attributes);
        EXPECT_FLOAT_EQ(bar->GetValue(), value) << attributes;
        EXPECT_FLOAT_EQ(bar->GetFill()->GetSize().X, 200.0f * value) << attributes;
    }
}

TEST_F(ProgressWidget, AnUprightBarRunsFromItsOriginUpward)
{
    // Lying, the bar spans 200 to the right and 20 down from (50, 300). Upright, it is turned a
    // quarter about that point, so its length runs up from 300 to 100 and its thickness from 50 to
    // 70.
    const std::pair<const char*, SDrawnBox> cases[] = {
        {"", {50.0f, 300.0f, 250.0f, 320.0f}},
        {R"(vertical="false")", {50.0f, 300.0f, 250.0f, 320.0f}},
        {R"(vertical="true")", {50.0f, 100.0f, 70.0f, 300.0f}},
    };
    for (const auto& [attributes, expected] : cases)
    {
        const vx::misc::CPtr<CProgressWidget> bar = Load(std::string(attributes) + R"( x="50" y="300" value="1")");
        // Discards what was drawn before, so that the box covers this frame alone.
        m_Rendering.Drawn();
        Frame(*bar);
        const SDrawnBox box = DrawnBox();
        ASSERT_GT(box.m_Vertices, 0u) << attributes;
        // Within the device's half-pixel shift and the angle's hair short of a quarter turn.
        EXPECT_NEAR(box.m_Left, expected.m_Left, 0.6f) << attributes;
        EXPECT_NEAR(box.m_Top, expected.m_Top, 0.6f) << attributes;
        EXPECT_NEAR(box.m_Right, expected.m_Right, 0.6f) << attributes;
        EXPECT_NEAR(box.m_Bottom, expected.m_Bottom, 0.6f) << attributes;
        // The turn must be undone after drawing, or it would carry over to whatever is drawn next.
        EXPECT_EQ(Context().GetTransform(), vx::core::CMatrix3()) << attributes;
    }
}

} // namespace
} // namespace game::test
