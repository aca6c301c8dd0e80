/*
 * Tests how an image widget fits its picture into its own size. The fit works on the image's
 * rectangle and runs when an image is set and again when the widget is resized, each time starting
 * from the rectangle left by the fit before. The first tests use images without a texture, since
 * only the rectangle matters there; the loading tests register real pictures and check which of
 * size, image and stretch type takes effect first.
 */
#include "vx/gui/ImageWidget.h"

#include "support/ResourceManagerScope.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"

#include <gtest/gtest.h>

#include <tuple>

namespace vx::test
{
namespace
{

using gui::CImageWidget;

void ExpectRect(const graphics::CFloatRect& rect, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(rect.m_X, x);
    EXPECT_FLOAT_EQ(rect.m_Y, y);
    EXPECT_FLOAT_EQ(rect.m_Width, w);
    EXPECT_FLOAT_EQ(rect.m_Height, h);
}

// An image without texture whose rectangle has the size.
graphics::CImage Sized(float width, float height)
{
    // The cast selects the constructor that takes a texture pointer.
    graphics::CImage image(static_cast<graphics::CTexture*>(nullptr));
    image.m_Rect = {0.0f, 0.0f, width, height};
    return image;
}

struct SFitCase
{
    float widgetWidth, widgetHeight, imageWidth, imageHeight;
    CImageWidget::StretchType type;
    graphics::CFloatRect expected;
};

TEST(guiImageWidget, EachStretchTypePlacesTheImage)
{
    // Proportional takes the smaller ratio: 50 x 50 in 200 x 100 allows 4 and 2, so it becomes 100
    // x 100 at x = (200 - 100) / 2 = 50. OnlyDecrease does the same but never enlarges. No keeps
    // the size and centres it, which can give a negative origin: (40 - 80) / 2 = -20.
    const SFitCase cases[] = {
        {200, 100, 50, 50, CImageWidget::StretchMaximum, {0, 0, 200, 100}},
        {200, 100, 50, 50, CImageWidget::StretchProportional, {50, 0, 100, 100}},
        {200, 100, 50, 50, CImageWidget::StretchOnlyDecrease, {75, 25, 50, 50}},
        {200, 100, 50, 50, CImageWidget::StretchNo, {75, 25, 50, 50}},
        {40, 40, 80, 20, CImageWidget::StretchProportional, {0, 15, 40, 10}},
        {40, 40, 80, 20, CImageWidget::StretchOnlyDecrease, {0, 15, 40, 10}},
        {40, 40, 80, 20, CImageWidget::StretchNo, {-20, 10, 80, 20}},
        // Without a width the proportional fit only centres.
        {40, 40, 0, 20, CImageWidget::StretchProportional, {20, 10, 0, 20}},
    };
    for (const SFitCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.widgetWidth << "x" << c.widgetHeight << " image " << c.imageWidth
                                        << "x" << c.imageHeight << " type " << c.type);
        CImageWidget widget;
        // Size and type are set before the image, so that the fit made on setting the image
        // already uses both.
        widget.SetSize(c.widgetWidth, c.widgetHeight);
        widget.SetStretchType(c.type);
        widget.SetImageObject(Sized(c.imageWidth, c.imageHeight));
        ExpectRect(widget.GetImage().m_Rect, c.expected.m_X, c.expected.m_Y, c.expected.m_Width,
                   c.expected.m_Height);
        const core::CVector2 content = widget.GetContentSize();
        // Only an unstretched image asks for room of its own; with the other types the content
        // width is 0.
        EXPECT_EQ(content.X, c.type == CImageWidget::StretchNo ? c.imageWidth : 0.0f);
    }
}

TEST(guiImageWidget, TheProportionalFitStartsFromTheScaledSizeNextTime)
{
    CImageWidget widget;
    widget.SetSize(40, 40);
    widget.SetStretchType(CImageWidget::StretchProportional);
    widget.SetImageObject(Sized(80, 20));
    // The first fit scales by min(40/80, 40/20) = 0.5 to 40 x 10. The second scales that by
    // min(80/40, 80/10) = 2 to 80 x 20, centred at y = (80 - 20) / 2 = 30.
    widget.SetSize(80, 80);
    ExpectRect(widget.GetImage().m_Rect, 0, 30, 80, 20);
}

TEST(guiImageWidget, AnImageObjectMakesADisabledDecoration)
{
    const misc::CPtr<CImageWidget> widget = new CImageWidget(Sized(30, 20), IdString("part"));
    // The flag comes from this constructor, as a default-made widget has no flags set.
    EXPECT_TRUE(widget->m_Flags & gui::CBaseWidget::FlagDisabled);
    EXPECT_EQ(widget->m_Size.X, 30.0f);
    EXPECT_EQ(widget->m_Size.Y, 20.0f);
    EXPECT_EQ(CImageWidget().m_Flags, 0u);
}

class guiImageWidgetLoading : public testing::Test
{
protected:
    guiImageWidgetLoading()
    {
        EXPECT_EQ(m_Images.Add("wheat", 64, 32), res::ResOk);
        EXPECT_EQ(m_Images.Add("square", 50, 50), res::ResOk);
    }

    // Static, yet it relies on the fixture, whose constructor registered the pictures that the
    // elements name.
    static misc::CPtr<CImageWidget> Load(const std::string& element)
    {
        const CGuiXml xml(element);
        misc::CPtr<CImageWidget> widget = new CImageWidget();
        widget->LoadFromXml(xml.Element(), xml.Templates());
        return widget;
    }

    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    // Takes the factory from m_Rendering and so must be declared after it.
    CImageAssets m_Images{m_Rendering.Factory()};
};

TEST_F(guiImageWidgetLoading, AnElementWithoutSizeTakesTheImageSize)
{
    const misc::CPtr<CImageWidget> widget = Load(R"(<image_widget image="wheat"/>)");
    EXPECT_EQ(widget->m_Size.X, 64.0f);
    EXPECT_EQ(widget->m_Size.Y, 32.0f);
    ExpectRect(widget->GetImage().m_Rect, 0, 0, 64, 32);
    EXPECT_NE(widget->GetImage().m_Texture, nullptr);

    // The constructor taking a picture id sizes the widget just as loading an element without a
    // size does.
    const misc::CPtr<CImageWidget> byId = new CImageWidget(IdString("wheat"), IdString("w"));
    EXPECT_EQ(byId->m_Size.X, 64.0f);
    EXPECT_EQ(byId->m_Size.Y, 32.0f);
}

TEST_F(guiImageWidgetLoading, TheLoadedStretchTypeGovernsOnlyLaterFits)
{
    // The element is sized before the image is fitted with the type of a new widget.
    const misc::CPtr<CImageWidget> widget =
        Load(R"(<image_widget image="square" stretch_type="no" width="100" height="100"/>)");
    ASSERT_EQ(widget->m_Size.X, 100.0f);
    EXPECT_EQ(widget->GetStretchType(), CImageWidget::StretchNo);
    // The 50 x 50 picture fills the widget because this first fit still used StretchMaximum, the
    // type of a new widget.
    ExpectRect(widget->GetImage().m_Rect, 0, 0, 100, 100);
    widget->SetSize(200, 200);
    // Now StretchNo applies, and it keeps the current 100 x 100 rather than the picture's 50 x 50:
    // (200 - 100) / 2 = 50.
    ExpectRect(widget->GetImage().m_Rect, 50, 50, 100, 100);
}

TEST_F(guiImageWidgetLoading, AnUnknownStretchWordKeepsTheTypeAndAMissingImageDrawsNothing)
{
    const misc::CPtr<CImageWidget> widget = Load(R"(<image_widget image="nothing" stretch_type="huge"/>)");
    EXPECT_EQ(widget->GetStretchType(), CImageWidget::StretchMaximum);
    EXPECT_EQ(widget->GetImage().m_Texture, nullptr);
    // Drawing without a texture is allowed and has to leave no vertices behind.
    widget->Draw(m_Rendering.Renderer());
    EXPECT_TRUE(m_Rendering.Drawn().empty());
}

} // namespace
} // namespace vx::test
