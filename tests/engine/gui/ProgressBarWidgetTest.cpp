/*
 * Checks how a progress bar turns its value into the width of its fill, and where its size comes
 * from when the element gives none. The fixture registers a frame and a fill picture, and Load
 * builds a bar from an element that names both. The tests then read the sizes of the two child
 * widgets after changes to value, size and owner.
 */
#include "vx/gui/ProgressBarWidget.h"

#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"

#include <gtest/gtest.h>

#include <string>

namespace vx::test
{
namespace
{

using gui::CProgressBarWidget;

class guiProgressBar : public testing::Test
{
protected:
    guiProgressBar()
    {
        EXPECT_EQ(m_Images.Add("frame", 200, 20), res::ResOk);
        EXPECT_EQ(m_Images.Add("fill", 160, 16), res::ResOk);
    }

    static misc::CPtr<CProgressBarWidget> Load(const std::string& attributes)
    {
        const CGuiXml xml(R"(<progress_bar_widget id="bar" frame="frame" progress="fill" )" + attributes +
                          "/>");
        misc::CPtr<CProgressBarWidget> bar = new CProgressBarWidget();
        bar->LoadFromXml(xml.Element(), xml.Templates());
        return bar;
    }

    // The order matters: m_Images takes its factory from m_Rendering, so m_Rendering has to be
    // constructed before it and destroyed after it.
    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CImageAssets m_Images{m_Rendering.Factory()};
};

struct SValueCase
{
    float value;
    float fillWidth;
};

TEST_F(guiProgressBar, TheFillIsClippedToTheValueWhileItsPictureSpansTheBar)
{
    // The fill's width is value x 200 with no clamping: 1.5 gives 300 and -1 gives -200. The
    // picture's rectangle stays 200 x 20 throughout, so a changed value uncovers more or less of
    // the picture instead of stretching it.
    const SValueCase cases[] = {
        {0.25f, 50.0f}, {0.0f, 0.0f}, {1.0f, 200.0f}, {1.5f, 300.0f}, {-1.0f, -200.0f}};
    const misc::CPtr<CProgressBarWidget> bar = Load(R"(width="200" height="20")");
    for (const SValueCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        bar->SetValue(c.value);
        EXPECT_EQ(bar->GetFill()->GetSize(), core::CVector2(c.fillWidth, 20));
        const graphics::CFloatRect& rect = bar->GetFill()->GetImage().m_Rect;
        EXPECT_EQ(rect.m_X, 0.0f);
        EXPECT_EQ(rect.m_Y, 0.0f);
        EXPECT_EQ(rect.m_Width, 200.0f);
        EXPECT_EQ(rect.m_Height, 20.0f);
        EXPECT_TRUE(bar->GetFill()->m_Flags & gui::CBaseWidget::FlagClip);
    }
    // A new size re-lays the frame and the fill with the value.
    bar->SetValue(0.5f);
    bar->SetSize(100, 10);
    EXPECT_EQ(bar->GetFrame()->GetSize(), core::CVector2(100, 10));
    EXPECT_EQ(bar->GetFill()->GetSize(), core::CVector2(50, 10));
    EXPECT_EQ(bar->GetFill()->GetImage().m_Rect.m_Width, 100.0f);
}

TEST_F(guiProgressBar, AnElementWithoutSizeTakesTheFillsSize)
{
    const misc::CPtr<CProgressBarWidget> bar = Load("");
    EXPECT_EQ(bar->GetSize(), core::CVector2(160, 16));
    EXPECT_EQ(bar->GetFrame()->GetSize(), core::CVector2(160, 16));
    EXPECT_EQ(bar->GetFrame()->GetImage().m_Flags, graphics::CImage::FlagTiled);
    // Width and height fall back separately: the width is the given 90, the height still the
    // fill's 16.
    EXPECT_EQ(Load(R"(width="90")")->GetSize(), core::CVector2(90, 16));

    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*bar);
    auto* clone = dynamic_cast<CProgressBarWidget*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(clone->GetFill());
    // The clone has to reach its own fill for this to work: 0.5 x 160 = 80.
    clone->SetValue(0.5f);
    EXPECT_EQ(clone->GetFill()->GetSize().X, 80.0f);
}

} // namespace
} // namespace vx::test
