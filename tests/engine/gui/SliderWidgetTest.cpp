/*
 * Checks how a slider maps a pointer's x to a value from 0 to 1 and back to the thumb's position.
 * A click on the track and a drag of the thumb both put the thumb's centre at the pointer and
 * clamp at the ends of its travel. The tests follow this through the value, the value_changed
 * events and the sounds, then cover layout, loading and copying.
 */
#include "vx/gui/SliderWidget.h"

#include "support/gui/GuiXml.h"
#include "support/gui/WidgetBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CSliderWidget;

// Track 200 x 10, thumb 20 x 30 with insets 5 and 15: the thumb's left edge travels 5 ..= 165.
const std::string s_Templates =
    R"(<GUITemplates><slider_template id="volume" sound="slide" slider_image="track" thumb_image="thumb">)"
    R"(<named_object name="insets"><insets left="5" right="15"/></named_object></slider_template>)"
    R"(<slider_template id="tight" slider_image="short" thumb_image="thumb"/></GUITemplates>)";

class guiSlider : public testing::Test, protected CWidgetBench
{
protected:
    guiSlider()
    {
        EXPECT_EQ(m_Images.Add("track", 200, 10), res::ResOk);
        EXPECT_EQ(m_Images.Add("short", 20, 10), res::ResOk);
        EXPECT_EQ(m_Images.Add("thumb", 20, 30), res::ResOk);
    }

    misc::CPtr<CSliderWidget> Load(const std::string& attributes)
    {
        const CGuiXml xml(R"(<slider_widget id="slider" )" + attributes + "/>", s_Templates);
        misc::CPtr<CSliderWidget> slider = new CSliderWidget();
        // The slider is in the root before it loads, so the event sent during loading is logged
        // too. Tests that count later events clear the log themselves.
        m_Root->AddChild(slider);
        slider->LoadFromXml(xml.Element(), xml.Templates());
        return slider;
    }
};

struct SClickCase
{
    int x;
    float value;
};

TEST_F(guiSlider, ATrackClickPutsTheThumbsCentreAtThePoint)
{
    // The centre runs from 15 to 175.
    const SClickCase cases[] = {{199, 1.0f}, {0, 0.0f}, {95, 0.5f}, {175, 1.0f}, {15, 0.0f}};
    const misc::CPtr<CSliderWidget> slider = Load(R"(slider_template="volume" value="1")");
    for (const SClickCase& c : cases)
    {
        SCOPED_TRACE(c.x);
        m_Log.clear();
        m_Audio.ClearCalls();
        EXPECT_TRUE(slider->OnMouseDown({c.x, 15}, 0, 0, false));
        EXPECT_EQ(slider->GetValue(), c.value);
        EXPECT_EQ(slider->GetThumb()->GetPosition().X, 5.0f + 160.0f * c.value);
        EXPECT_FALSE(slider->IsDragging());
        EXPECT_EQ(CountEvents("value_changed"), 1u);
        EXPECT_EQ(Sounds(), std::vector<std::string>({"slide"}));
    }
    // Above the track and beside the thumb nothing happens.
    EXPECT_FALSE(slider->OnMouseDown({100, 2}, 0, 0, false));
}

// Through both deliveries of the input manager: a move over the slider reaches it twice, one beside it once.
TEST_F(guiSlider, ADragClampsAtTheEndsAndReportsEachMoveOnce)
{
    const misc::CPtr<CSliderWidget> slider = Load(R"(slider_template="volume")");
    m_Log.clear();
    // At y = 2 the press is above the track, which starts at 10, so it can hit nothing but the
    // thumb. Grabbing it leaves the value alone.
    Down(10, 2);
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(CountEvents("value_changed"), 0u);
    // The thumb is centred on the pointer and the grab point is not kept: (95 - 15) / 160 = 0.5.
    Move(95, 2);
    EXPECT_EQ(slider->GetValue(), 0.5f);
    EXPECT_EQ(CountEvents("value_changed"), 1u);
    Move(400, 2);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    Move(90, 10);
    Move(-300, 2);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_EQ(CountEvents("value_changed"), 4u);
    // The release applies its own position as well, (55 - 15) / 160 = 0.25, and so sends the fifth
    // event. Its y of 90, far below the slider, does not matter.
    Up(55, 90);
    EXPECT_EQ(slider->GetValue(), 0.25f);
    EXPECT_FALSE(slider->IsDragging());
    Move(100, 2);
    EXPECT_EQ(CountEvents("value_changed"), 5u);
    EXPECT_EQ(Sounds(), std::vector<std::string>({"slide", "slide"}));
}

TEST_F(guiSlider, AThumbAsWideAsItsTravelAlwaysGivesZero)
{
    const misc::CPtr<CSliderWidget> slider = Load(R"(slider_template="tight" value="0.7")");
    EXPECT_EQ(slider->GetValue(), 0.7f);
    // With no travel there is nothing to divide by, so the result is set to 0. The 0.7 from
    // loading was stored as given, without going through a position.
    slider->SetValueFromX(15.0f);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    // A slider without a sound still asks the audio manager.
    m_Audio.ClearCalls();
    slider->OnMouseDown({5, 15}, 0, 0, false);
    EXPECT_EQ(Sounds(), std::vector<std::string>({""}));
}

TEST_F(guiSlider, TheHeightIsAlwaysTheContentHeight)
{
    const misc::CPtr<CSliderWidget> slider = Load(R"(slider_template="volume" value="0.5")");
    // The thumb's 30 is the greater height and sets the slider's; the track of 10 is centred in it
    // at (30 - 10) / 2 = 10.
    EXPECT_EQ(slider->GetSize(), core::CVector2(200, 30));
    EXPECT_EQ(slider->GetTrack()->GetPosition().Y, 10.0f);
    EXPECT_EQ(slider->GetThumb()->GetPosition().Y, 0.0f);
    slider->SetSize(300, 80);
    EXPECT_EQ(slider->GetSize(), core::CVector2(300, 30));
    // The wider track leaves a travel of 300 - 5 - 15 - 20 = 260.
    EXPECT_EQ(slider->GetThumb()->GetPosition().X, 5.0f + 260.0f * 0.5f);
}

TEST_F(guiSlider, LoadingTellsOnceBeforeTheBaseAttributesAndReplacesBothParts)
{
    std::vector<bool> hiddenAtEvent;
    // The handler reads the slider's hidden flag at the moment of the event. It finds the slider
    // as the root's first child because Load adds it before loading. A false entry shows that the
    // value was announced before the hidden attribute was applied.
    m_Root->On("Event", [&](CProbeWidget& root)
               { hiddenAtEvent.push_back(root.m_Children.front()->m_Flags & gui::CBaseWidget::FlagHidden); });
    const misc::CPtr<CSliderWidget> slider = Load(R"(slider_template="volume" value="0.25" hidden="true")");
    EXPECT_EQ(CountEvents("value_changed"), 1u);
    EXPECT_EQ(hiddenAtEvent, std::vector<bool>{false});
    EXPECT_TRUE(slider->m_Flags & gui::CBaseWidget::FlagHidden);
    const CGuiXml xml(R"(<slider_widget id="slider" slider_template="tight"/>)", s_Templates);
    slider->LoadFromXml(xml.Element(), xml.Templates());
    EXPECT_EQ(slider->m_Children.size(), 2u);
    // With no width in the element the slider takes that of the new track, 20, so the old track is
    // gone from the layout too.
    EXPECT_EQ(slider->GetSize().X, 20.0f);

    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*slider);
    auto* clone = dynamic_cast<CSliderWidget*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->GetThumb() && clone->GetTrack());
}

} // namespace
} // namespace vx::test
