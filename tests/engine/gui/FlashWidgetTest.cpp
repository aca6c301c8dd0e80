/*
 * Checks that a flash widget acts as a sized container whose movie stays stopped: it draws nothing
 * of its own, while its children still draw. Its size comes from XML attributes, the constructor
 * or LoadMovie. Output is read back from a recording renderer. The last test covers cloning, which
 * leaves the widget out.
 */
#include "vx/gui/FlashWidget.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/ScopedDebugRender.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/WidgetFactory.h"

#include <gtest/gtest.h>

namespace vx::test
{
namespace
{

using gui::CFlashWidget;

class guiFlashWidget : public testing::Test
{
protected:
    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    // Debug outlines are kept off because they would add to the output that the tests count.
    CScopedDebugRender m_NoOutlines{false};
};

TEST_F(guiFlashWidget, ARegistryMadeWidgetHasNoSizeAndDrawsNothing)
{
    // Registration has to come first, as the factory creates widgets by their registered names.
    gui::RegisterEngineWidgets();
    const misc::CPtr<gui::CWidget> widget = gui::CWidgetFactory::Instance().Create(IdString("flash_widget"));
    ASSERT_NE(dynamic_cast<CFlashWidget*>(widget.Get()), nullptr);
    EXPECT_EQ(widget->GetSize().X, 0.0f);
    EXPECT_EQ(widget->GetSize().Y, 0.0f);
    EXPECT_EQ(dynamic_cast<CFlashWidget&>(*widget).GetMovie().GetState(), graphics::CFlash::StateStopped);

    const misc::CPtr<gui::CWidget> sized =
        LoadWidget(R"(<box_widget><flash_widget width="64" height="32"/></box_widget>)");
    ASSERT_EQ(sized->m_Children.size(), 1u);
    EXPECT_EQ(sized->m_Children[0]->GetSize().X, 64.0f);
    // Drops what was recorded so far, so that the next Drawn call returns the output of this Draw
    // alone.
    m_Rendering.Drawn();
    sized->Update();
    sized->Draw(m_Rendering.Renderer());
    EXPECT_TRUE(m_Rendering.Drawn().empty());
}

TEST_F(guiFlashWidget, AnInertMovieTakesItsSizeAndLeavesOnlyTheChildrenToDraw)
{
    const misc::CPtr<CFlashWidget> widget = new CFlashWidget(u"intro.swf", 120, 80, IdString("intro_sound"));
    EXPECT_EQ(widget->GetSize().X, 120.0f);
    EXPECT_EQ(widget->GetSize().Y, 80.0f);
    EXPECT_FALSE(widget->GetMovie().IsPlaying());

    const misc::CPtr<CProbeWidget> child = CProbeWidget::Make(nullptr, "child", 0, 0, 10);
    child->m_Fill = core::CColor(0, 255, 0, 255);
    widget->AddChild(child);
    for (int frame = 0; frame < 3; ++frame)
    {
        widget->Update();
        m_Rendering.Drawn();
        widget->Draw(m_Rendering.Renderer());
        // The same count in each of the three frames shows that neither Update nor the movie adds
        // output over time.
        EXPECT_EQ(m_Rendering.Drawn().size(), 6u) << "only the child's fill, frame " << frame;
    }
    EXPECT_EQ(widget->GetMovie().GetState(), graphics::CFlash::StateStopped);

    widget->LoadMovie(u"", 40, 30, IdString());
    EXPECT_EQ(widget->GetSize().X, 40.0f);
    EXPECT_EQ(widget->GetSize().Y, 30.0f);
}

TEST_F(guiFlashWidget, ADeepCloneLeavesTheMovieOutWithOneLine)
{
    const misc::CPtr<gui::CWidget> tree = LoadWidget(
        R"(<box_widget id="screen"><flash_widget id="movie"/><box_widget id="caption"/></box_widget>)");
    // Created after the tree is loaded, so it captures only the messages of the clone.
    CLogCapture log;
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*tree);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->m_Children.size(), 1u);
    EXPECT_EQ(copy->m_Children[0]->GetId().Text(), "caption");
    EXPECT_EQ(log.CountContaining("'movie' is not cloned"), 1u);
    // On its own the widget clones to null; the tree copy above skips such a child and keeps
    // "caption".
    EXPECT_EQ(CFlashWidget().Clone(), nullptr);
}

} // namespace
} // namespace vx::test
