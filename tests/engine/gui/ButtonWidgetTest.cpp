/*
 * Checks gui::CButtonWidget from outside: how an image strip is cut into four state images, how
 * sizes snap to tile steps, which mouse sequences raise events and sounds, and how one look fades
 * into another. Buttons come from code through Make or from XML through Load, and both hang them
 * under the bench's root. Tests then send mouse input at fixed points and, where fading matters,
 * advance the bench clock and call Update before reading alphas. Googletest builds the fixture
 * anew for each test, so only cases looped inside one test share its log, clock and root.
 */
#include "vx/gui/ButtonWidget.h"

#include "support/AlphaMaskFixtures.h"
#include "support/LogCapture.h"
#include "support/TestRendering.h"
#include "support/gui/GuiXml.h"
#include "support/gui/WidgetBench.h"
#include "vx/graphics/Texture.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CButtonWidget;

class guiButton : public testing::Test, protected CWidgetBench
{
protected:
    // A button of the strip at (10, 10) under the root.
    misc::CPtr<CButtonWidget> Make(graphics::CTexture* strip)
    {
        misc::CPtr<CButtonWidget> button =
            new CButtonWidget(graphics::CImage(strip), nullptr, IdString("ok"));
        // With a 400x50 strip and four states the button covers x 10 to 110 and y 10 to 60, so the
        // mouse tests' point (20, 20) lies inside it and (300, 200) outside.
        button->SetPosition(10, 10);
        m_Root->AddChild(button);
        return button;
    }
    // Takes the template elements without their root, which is added here. The button joins the
    // root widget only after loading, so it has no parent while LoadFromXml runs.
    misc::CPtr<CButtonWidget> Load(const std::string& element, const std::string& templates)
    {
        const CGuiXml xml(element, "<GUITemplates>" + templates + "</GUITemplates>");
        misc::CPtr<CButtonWidget> button = new CButtonWidget();
        button->LoadFromXml(xml.Element(), xml.Templates());
        m_Root->AddChild(button);
        return button;
    }
};

// One states mask with the cut it must give a 400 pixel strip; sourceX is indexed by the state
// number.
struct SMaskCase
{
    const char* mask;
    int32_t frameWidth;
    std::array<int16_t, 4> sourceX; // normal, over, pressed, disabled
    float contentWidth;
    bool logged;
};

TEST_F(guiButton, TheStatesMaskCutsTheStripIntoFrames)
{
    // The frame width is 400 divided by the states the mask names, and the order of the letters
    // gives the offsets. "np" makes two frames of 200 with normal at 0 and pressed at 200; over
    // and disabled have no letter and show the frame at 0. A mask with no usable letter must cut
    // like "nopd" and log a line.
    const SMaskCase cases[] = {
        {"nopd", 100, {0, 100, 200, 300}, 100, false},
        {"np", 200, {0, 0, 200, 0}, 200, false},
        {"od", 200, {0, 0, 0, 200}, 200, false},
        // Without a state letter the strip would be cut into frames of no width.
        {"xyz", 100, {0, 100, 200, 300}, 100, true},
        {"", 100, {0, 100, 200, 300}, 100, true},
    };
    graphics::CTexture* strip = m_Rendering.Still(400, 50, "strip");
    for (const SMaskCase& c : cases)
    {
        SCOPED_TRACE(c.mask);
        // A capture for each case, so that the count below covers this case's lines alone.
        CLogCapture log;
        misc::CPtr<CButtonWidget> button = new CButtonWidget();
        // The mask goes in before the strip, so the cut made by SetImage already follows it.
        button->SetStatesMask(c.mask);
        ASSERT_TRUE(button->SetImage(graphics::CImage(strip)));
        for (uint32_t state = 0; state < CButtonWidget::StateCount; ++state)
        {
            const graphics::CPixelRect rect = button->GetStateImage(state)->GetImage().GetSourceRect();
            EXPECT_EQ(rect.m_X, c.sourceX[state]) << "state " << state;
            EXPECT_EQ(rect.m_Width, c.frameWidth);
            EXPECT_EQ(rect.m_Height, 50);
        }
        EXPECT_EQ(button->GetContentSize().X, c.contentWidth);
        EXPECT_EQ(button->GetContentSize().Y, 50.0f);
        EXPECT_EQ(log.CountContaining("has none of the letters n, o, p, d"), c.logged ? 1u : 0u);
        // Four children whatever the mask: a state without a letter still has its own image
        // widget.
        EXPECT_EQ(button->m_Children.size(), 4u);
    }
}

TEST_F(guiButton, AnOverlongMaskIsCutWithALogLine)
{
    CLogCapture log;
    CButtonWidget button;
    // The n, o and p stand behind the 24th character and are lost in the cut. The repeated d
    // counts as one state, so a count above 1 would mean that letters past the cut were still
    // read.
    button.SetStatesMask("ddddddddddddddddddddddddnop");
    EXPECT_EQ(button.GetStatesMask(), std::string(24, 'd'));
    EXPECT_EQ(button.CountStates(), 1u);
    EXPECT_EQ(log.CountContaining("is cut to 24 characters"), 1u);
}

TEST_F(guiButton, ANewStripReplacesTheStateImages)
{
    misc::CPtr<CButtonWidget> button = Make(m_Rendering.Still(400, 50, "strip"));
    // The second strip must replace the first one's state images; adding to them would leave eight
    // children.
    ASSERT_TRUE(button->SetImage(graphics::CImage(m_Rendering.Still(200, 20, "small"))));
    EXPECT_EQ(button->m_Children.size(), 4u);
    // The refused image comes last on purpose: the width of 50 read afterwards shows both that 200
    // / 4 was cut and that the failed call left that cut in place.
    EXPECT_FALSE(button->SetImage(graphics::CImage(static_cast<graphics::CTexture*>(nullptr))));
    EXPECT_EQ(button->GetStateImage(0)->GetImage().GetSourceRect().m_Width, 50);
}

TEST_F(guiButton, TheTiledMiddleSpansWholeSteps)
{
    misc::CPtr<CButtonWidget> button = Make(m_Rendering.Still(30, 30, "tile"));
    // Only the X step is set, so the height of 30 passes through unchanged. At width 57 the middle
    // is 4.6 steps and grows to 5, giving 20 + 40 = 60; at 44 it is exactly 3 steps of 8 and
    // stays.
    button->m_TileStepX = 8;
    // Outer thirds 2 x 10: the middle 37 becomes 40.
    button->SetSize(57, 30);
    EXPECT_EQ(button->GetSize().X, 60.0f);
    EXPECT_EQ(button->GetSize().Y, 30.0f);
    button->SetSize(44, 30);
    EXPECT_EQ(button->GetSize().X, 44.0f);
}

TEST_F(guiButton, HugeTileStepsRoundOnceAndHoldTheSizeToTheIntRange)
{
    misc::CPtr<CButtonWidget> button = Make(m_Rendering.Still(30, 30, "tile"));
    button->m_TileStepY = 1000000000;
    // The middle of 30 grows to one whole step of a billion. Floats of that size lie 64 apart, so
    // the 20 for the borders vanishes in rounding; the expected value takes the same cast to
    // match.
    button->SetSize(30, 50);
    EXPECT_EQ(button->GetSize().Y, static_cast<float>(1000000000 + 20));
    // 3e9 is beyond the int32_t maximum of 2147483647, so the height is held there, while the
    // width without a step keeps its 30.
    button->SetSize(30, 3e9f);
    EXPECT_EQ(button->GetSize().Y, static_cast<float>(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(button->GetSize().X, 30.0f);
}

// A mouse script with one character for each step, the events it must raise in order, and the
// state the button must end in.
struct SPressCase
{
    const char* name;
    const char* script; // i: move in, o: move out, d: down inside, u: up inside, U: up outside,
                        // m: the button moves, c: double click inside
    std::vector<std::string> events;
    uint32_t state;
};

TEST_F(guiButton, APressNeedsADownAndAnUpInsideWithoutMoving)
{
    // In "idoiu" the cursor leaves and returns while the button is held: no "lost_over" and no
    // second "overed" appear, and the release inside still counts as a press. In "iducu" the
    // double click stands in for the second down, so the up after it raises a second "pressed".
    const SPressCase cases[] = {
        {"click", "idu", {"overed from ok", "pressed from ok"}, CButtonWidget::StateOver},
        {"out and back in", "idoiu", {"overed from ok", "pressed from ok"}, CButtonWidget::StateOver},
        // The pressed state gives no "lost_over".
        {"released outside", "idoU", {"overed from ok"}, CButtonWidget::StateNormal},
        {"moved meanwhile", "idmu", {"overed from ok"}, CButtonWidget::StateOver},
        {"double click",
         "iducu",
         {"overed from ok", "pressed from ok", "pressed from ok"},
         CButtonWidget::StateOver},
        {"hover", "ioi", {"overed from ok", "lost_over from ok", "overed from ok"}, CButtonWidget::StateOver},
    };
    for (const SPressCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one bench, so the events of the case before must go first.
        m_Log.clear();
        misc::CPtr<CButtonWidget> button = Make(m_Rendering.Still(400, 50, "strip"));
        for (const char* step = c.script; *step; ++step)
        {
            switch (*step)
            {
            case 'i':
                Move(20, 20);
                break;
            case 'o':
                Move(300, 200);
                break;
            case 'd':
                Down(20, 20);
                break;
            case 'u':
                // Measured from the button's current position: after 'm' the release is at x 22,
                // still inside. That leaves the move itself as the only reason for the missing
                // "pressed".
                Up(button->GetPosition().X + 10, 20);
                break;
            case 'U':
                Up(300, 200);
                break;
            case 'm':
                button->SetPosition(12, 10);
                break;
            case 'c':
                DoubleClick(20, 20);
                break;
            }
        }
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(button->GetState(), c.state);
        // Takes this case's button out of the root, as the next one has the same place and id and
        // must get the mouse input alone.
        m_Root->RemoveChild(button);
        m_Root->RemoveDetachedChildren();
    }
}

TEST_F(guiButton, ThePressedLookShowsWhileDownAndNormalAfterTheRelease)
{
    misc::CPtr<CButtonWidget> button = Make(m_Rendering.Still(400, 50, "strip"));
    // No move comes first, so the press has to bring up the pressed look without a hover before
    // it.
    Down(20, 20);
    // The look is a pair of states, a base and a target. While the mouse is down it is pressed and
    // over; the release turns it into over and normal.
    EXPECT_EQ(button->GetFadeTarget(), CButtonWidget::StateOver);
    EXPECT_EQ(button->GetFadeBase(), CButtonWidget::StatePressed);
    EXPECT_FALSE(button->GetStateImage(CButtonWidget::StatePressed)->m_Flags & gui::CBaseWidget::FlagHidden);
    EXPECT_TRUE(button->GetStateImage(CButtonWidget::StateNormal)->m_Flags & gui::CBaseWidget::FlagHidden);
    Up(20, 20);
    EXPECT_EQ(button->GetFadeTarget(), CButtonWidget::StateNormal);
    EXPECT_EQ(button->GetFadeBase(), CButtonWidget::StateOver);
    // The press sound, empty as it is.
    EXPECT_EQ(m_Audio.CallTexts(), std::vector<std::string>({"PlaySound  -2 -2 -2 -2"}));
}

// Each sound has its own name, so a test can tell from the played names which action caused them.
// The fade time of 200 ms is the base of the alphas expected below.
const char* const s_Templates =
    R"(<button_template id="plain" image="strip" sound_on_press="click" sound_on_over="hover" )"
    R"(sound_on_disabled_press="clunk" image_fade_time="200"/>)";

// Two attributes lead to the disabled state. With disable_button the widget lacks FlagDisabled and
// still takes the mouse, answering a press with "clunk" but no hover sound or event; with disabled
// the flag is set as well.
TEST_F(guiButton, ADisabledLookTakesClicksWithItsSoundAndRaisesNothing)
{
    ASSERT_EQ(m_Images.Add("strip", 400, 50), res::ResOk);
    misc::CPtr<CButtonWidget> button =
        Load(R"(<button_widget id="ok" button_template="plain" disable_button="true" x="10" y="10"/>)",
             s_Templates);
    EXPECT_EQ(button->m_Flags & gui::CBaseWidget::FlagDisabled, 0u);
    EXPECT_EQ(button->GetState(), CButtonWidget::StateDisabled);
    Move(20, 20);
    Down(20, 20);
    Up(20, 20);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Sounds(), std::vector<std::string>({"clunk"}));
    EXPECT_EQ(button->GetState(), CButtonWidget::StateDisabled);

    const misc::CPtr<CButtonWidget> off =
        Load(R"(<button_widget id="off" button_template="plain" disabled="true"/>)", s_Templates);
    EXPECT_EQ(off->GetState(), CButtonWidget::StateDisabled);
    EXPECT_TRUE(off->m_Flags & gui::CBaseWidget::FlagDisabled);
}

TEST_F(guiButton, TheCrossFadeReversesFromWhereItStands)
{
    ASSERT_EQ(m_Images.Add("strip", 400, 50), res::ResOk);
    misc::CPtr<CButtonWidget> button =
        Load(R"(<button_widget id="ok" button_template="plain" x="10" y="10"/>)", s_Templates);
    const auto alpha = [&](uint32_t state) { return button->GetStateImage(state)->m_Color.a; };
    // The clock alone changes no image; the alphas are read after Update has seen the new time.
    const auto step = [&](int64_t ms)
    {
        m_Time.Advance(ms);
        button->Update();
    };
    // A loaded button fades toward normal at once.
    step(250);
    EXPECT_EQ(alpha(CButtonWidget::StateNormal), 255);
    EXPECT_EQ(alpha(CButtonWidget::StateOver), 0);
    Move(20, 20);
    EXPECT_EQ(Sounds(), std::vector<std::string>({"hover"}));
    // Half of the 200 ms has passed, so the normal image is down to 255 / 2, cut to 127, while the
    // over image already stands at 255.
    step(100);
    EXPECT_EQ(alpha(CButtonWidget::StateNormal), 127);
    EXPECT_EQ(alpha(CButtonWidget::StateOver), 255);
    Move(300, 200);
    // Turned back at one half, the normal image gains 50 / 200 and reaches three quarters: 191.
    // Starting over from zero would give only 63.
    step(50);
    EXPECT_EQ(alpha(CButtonWidget::StateNormal), 191);
    step(500);
    EXPECT_EQ(alpha(CButtonWidget::StateNormal), 255);
    // The reversal must not shorten the timer: its total is still the full fade time.
    EXPECT_EQ(button->GetFadeTimer().GetTotal(), 200);
}

TEST_F(guiButton, ANegativeFadeTimeCountsAsNoneWithALogLine)
{
    ASSERT_EQ(m_Images.Add("strip", 400, 50), res::ResOk);
    CLogCapture log;
    misc::CPtr<CButtonWidget> button =
        Load(R"(<button_widget id="ok" button_template="back" x="10" y="10"/>)",
             R"(<button_template id="back" image="strip" image_fade_time="-100"/>)");
    EXPECT_EQ(log.CountContaining("image_fade_time -100 is negative"), 1u);
    Move(20, 20);
    // 10 ms would be a small part of any real fade, so the complete change to the over image shows
    // that no fade runs.
    m_Time.Advance(10);
    button->Update();
    EXPECT_EQ(button->GetStateImage(CButtonWidget::StateOver)->m_Color.a, 255);
    EXPECT_EQ(button->GetStateImage(CButtonWidget::StateNormal)->m_Color.a, 0);
}

TEST_F(guiButton, ANewButtonRestsOnItsNormalLookFromItsFirstUpdate)
{
    ASSERT_EQ(m_Images.Add("strip", 400, 50), res::ResOk);
    // Made in code (no fade time), loaded with a 200 ms fade, and a deep clone of the loaded one.
    const misc::CPtr<CButtonWidget> made = Make(m_Rendering.Still(400, 50, "made"));
    const misc::CPtr<CButtonWidget> loaded =
        Load(R"(<button_widget id="ok" button_template="plain" x="10" y="200"/>)", s_Templates);
    // Cloned before the loaded button has had an update, so the copy cannot inherit a finished
    // fade.
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*loaded);
    auto* clone = dynamic_cast<CButtonWidget*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    m_Root->AddChild(copy);
    // One update with the clock left alone: the normal look must be complete without any time
    // passing.
    m_Root->Update();
    for (const CButtonWidget* button : {made.Get(), loaded.Get(), clone})
    {
        SCOPED_TRACE(button == made.Get() ? "made" : button == loaded.Get() ? "loaded" : "clone");
        EXPECT_EQ(button->GetStateImage(CButtonWidget::StateNormal)->m_Color.a, 255);
        EXPECT_EQ(button->GetStateImage(CButtonWidget::StateOver)->m_Color.a, 0);
    }
}

// Paints the first five columns, which is the left half of the first 10 pixel frame.
bool LeftFive(uint32_t x, uint32_t)
{
    return x < 5;
}

bool Nothing(uint32_t, uint32_t)
{
    return false;
}

// Both strips must answer alike, "painted" from its pixels and "masked" from the mask registered
// under its name. Without m_UseAlpha the whole frame is hit; with it x 2 hits and x 7 does not,
// and x -1 and 12 lie outside the frame.
TEST_F(guiButton, UseAlphaRefusesTransparentPixelsByMaskOrByPixel)
{
    graphics::CAlphamasksFactory& masks = graphics::CAlphamasksFactory::Instance();
    // The factory reads the bindump where it lies.
    const std::vector<uint8_t> bindump =
        WriteBindump({MakeMask("masked", 40, 20, [](uint32_t x, uint32_t) -> uint8_t { return x < 5; })});
    ASSERT_EQ(OfferBindump(masks, bindump), res::ResOk);
    // The masked strip has no opaque pixel of its own: only its mask can answer.
    for (graphics::CTexture* strip : {PaintedStill(m_Rendering, 40, 20, "painted", LeftFive),
                                      PaintedStill(m_Rendering, 40, 20, "masked", Nothing)})
    {
        SCOPED_TRACE(strip->m_Data->GetId().CStr());
        misc::CPtr<CButtonWidget> button =
            new CButtonWidget(graphics::CImage(strip), nullptr, IdString("ok"));
        ASSERT_EQ(button->GetSize().X, 10.0f);
        EXPECT_TRUE(button->HitTest({2, 5}));
        EXPECT_TRUE(button->HitTest({7, 5}));
        button->m_UseAlpha = true;
        EXPECT_TRUE(button->HitTest({2, 5}));
        EXPECT_FALSE(button->HitTest({7, 5}));
        EXPECT_FALSE(button->HitTest({-1, 5}));
        EXPECT_FALSE(button->HitTest({12, 5}));
    }
    // The factory outlives this test but the bindump it reads from does not, so its masks are
    // released while the bytes still exist.
    masks.ReleaseAll();
}

TEST_F(guiButton, ALoadedLabelTakesTheElementTextAndTheStateColours)
{
    ASSERT_EQ(m_Images.Add("strip", 400, 50), res::ResOk);
    misc::CPtr<CButtonWidget> button =
        Load(R"(<button_widget id="ok" button_template="labelled" text="OK"/>)",
             R"(<button_template id="labelled" image="strip" label_template="caption" text="template" )"
             R"(color_normal="#255 10 20 30" color_disabled="#128 1 2 3"/><label_template id="caption"/>)");
    const misc::CPtr<gui::CLabelWidget>& label = button->GetLabel();
    ASSERT_TRUE(label);
    // The element's own text wins over the template's.
    EXPECT_EQ(label->GetText(), u"OK");
    EXPECT_EQ(label->GetId().Text(), CButtonWidget::LabelId.Text());
    EXPECT_EQ(label->GetSize().X, 100.0f);
    // The colour strings put alpha first: "#255 10 20 30" is red 10, green 20, blue 30 at alpha
    // 255.
    EXPECT_EQ(label->m_Color, core::CColor(10, 20, 30, 255));
    button->SetDisabled(true);
    EXPECT_EQ(label->m_Color, core::CColor(1, 2, 3, 128));
    // Four state images and the label.
    EXPECT_EQ(button->m_Children.size(), 5u);

    // A deep clone finds its parts again.
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*button);
    auto* clone = dynamic_cast<CButtonWidget*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    // The source was disabled just before, yet its clone starts out normal.
    EXPECT_EQ(clone->GetState(), CButtonWidget::StateNormal);
    ASSERT_TRUE(clone->GetLabel());
    EXPECT_EQ(clone->GetLabel()->GetText(), u"OK");
    for (uint32_t state = 0; state < CButtonWidget::StateCount; ++state)
        EXPECT_EQ(clone->GetStateImage(state)->GetId().Text(), CButtonWidget::StateImageId(state).Text());
    std::vector<IdString> dependencies;
    EXPECT_EQ(clone->CollectDependencies(dependencies, IdString()), res::ResOk);
}

} // namespace
} // namespace vx::test
