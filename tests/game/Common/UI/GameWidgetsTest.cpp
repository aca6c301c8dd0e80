/*
 * Loads the extended button, image and label widgets from inline XML and checks the transforms,
 * clips and vertices they are drawn with. A probe child records the current transform whenever its
 * widget is drawn, so the tests compare matrices instead of pixels. Tween effects are looked up by
 * name in the application settings while a button loads, so the settings have to be in place
 * before the widget is made. Labels are also judged by their vertices, because each draw makes a
 * shadow pass and a text pass.
 */
#include "Common/UI/ButtonExtWidget.h"
#include "Common/UI/ImageExtWidget.h"
#include "Common/UI/LabelExtWidget.h"
#include "Misc/GameTimeGroup.h"

#include "UiFixture.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/TestFont.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include "vx/graphics/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CMatrix3;
using vx::test::CProbeWidget;

// Every entry of the matrices within single precision.
testing::AssertionResult SameMatrix(const CMatrix3& actual, const CMatrix3& expected)
{
    // The matrices are stored in rows of three and act on row vectors, so entries 6 and 7 are the
    // x and y translation. The tables of expected matrices below read the same way.
    for (int i = 0; i < 9; ++i)
    {
        if (std::fabs(actual.m[i] - expected.m[i]) > 1e-4f)
            return testing::AssertionFailure() << "entry " << i << " is " << actual.m[i] << ", not " << expected.m[i];
    }
    return testing::AssertionSuccess();
}

// The game's extended widgets on the game clock, each over a probe child of its own at its origin, which
// notes the transform and the log line of every draw.
class GameWidgets : public CUiFixture
{
protected:
    GameWidgets()
    {
        g_GameTimeGroup = m_Game;
        // Effect times and the delay are in seconds while frames advance in milliseconds, so the
        // breath's 2 is 2000 ms. The merge runs in the constructor body, after m_Settings exists
        // and before a test loads its first widget.
        m_Settings.Merge(R"(<config><tween_effects>
            <effect id="breath" time="2" vertical="10" horizontal="4"/>
            <effect id="late_breath" time="2" vertical="10" horizontal="4" delay="0.5"/>
            <effect id="press" time="0.4" scale_low="0.8" scale_high="1"/>
            <effect id="release" time="0.4" scale_low="1" scale_high="1.2"/>
        </tween_effects></config>)");
    }
    // Without this the global would still point at this fixture's clock after the test has ended.
    ~GameWidgets() override { g_GameTimeGroup = nullptr; }

    template <typename Widget>
    vx::misc::CPtr<Widget> Load(const std::string& element, const std::string& templates = "<GUITemplates/>")
    {
        // The parsed XML lives only until this function returns, so a widget must have taken what
        // it needs from it by the end of LoadFromXml.
        const vx::test::CGuiXml xml(element, templates);
        vx::misc::CPtr<Widget> widget = new Widget();
        widget->LoadFromXml(xml.Element(), xml.Templates());
        const vx::misc::CPtr<CProbeWidget> probe = new CProbeWidget(&m_Log, "p");
        // The handler captures the fixture, so a widget must not be drawn after the fixture is
        // gone. The tests hold their widgets as locals, which end first.
        probe->On("Render", [this](CProbeWidget&) { m_Drawn.push_back(Context().GetTransform()); });
        widget->AddChild(probe);
        return widget;
    }
    vx::misc::CPtr<CButtonExtWidget> Button(const std::string& attributes)
    {
        return Load<CButtonExtWidget>(R"(<button_ext_widget width="100" height="50" )" + attributes + "/>");
    }
    // The transform the probe was drawn in at a frame ms later.
    CMatrix3 DrawnAfter(vx::gui::CBaseWidget& widget, int64_t ms = 0)
    {
        // Transforms of earlier frames are dropped, so the count below covers this frame alone.
        m_Drawn.clear();
        Frame(widget, ms);
        // A fatal ASSERT cannot be used in a function that returns a value. A wrong count is
        // therefore only recorded, and the return needs a fallback for an empty list.
        EXPECT_EQ(m_Drawn.size(), 1u);
        return m_Drawn.empty() ? CMatrix3() : m_Drawn.back();
    }
    static void Press(CButtonExtWidget& button) { button.OnMouseDown({10, 10}, 0, 0, false); }
    static void Release(CButtonExtWidget& button) { button.OnMouseUp({10, 10}, 0, 0, false); }

    // The scaled form of a 100 x 50 button: scaled by (kx, ky) about its middle.
    static CMatrix3 ScaledAboutMiddle(float kx, float ky)
    {
        // The shift of (1 - k) times half the size is itself scaled by k. At 0.8 that gives 0.8 *
        // 0.2 * 50 = 8 in x and 0.8 * 0.2 * 25 = 4 in y.
        return {kx, 0, 0, 0, ky, 0, kx * (1 - kx) * 50.0f, ky * (1 - ky) * 25.0f, 1};
    }

    vx::test::CScopedApplicationInfo m_Settings{"<settings/>"};
    CProbeWidget::Log m_Log;
    std::vector<CMatrix3> m_Drawn;
};

TEST_F(GameWidgets, AButtonIsDrawnInTheLookOfItsStateAndFlip)
{
    struct SCase
    {
        const char* m_Attributes;
        bool m_Pressed;
        CMatrix3 m_Transform;
    };
    // The press scale and the button's own scale multiply: 0.9 * 0.8 = 0.72. A flip maps x to 100
    // - x. Pressed as well, the flipped button starts from 0.9 * 100 + 4.5 = 94.5 in x, and its y
    // shift of 4.5 is twice the 2.25 of an unflipped press. Released, it keeps a drop of 0.1 * 50
    // = 5, but only if a press scale is given.
    const SCase cases[] = {
        {"", false, CMatrix3()},
        {"", true, CMatrix3()},
        // x to 0.9 x + 0.045 W.
        {R"(press_scale="0.9")", true, {0.9f, 0, 0, 0, 0.9f, 0, 4.5f, 2.25f, 1}},
        {R"(press_scale="0.9")", false, CMatrix3()},
        {R"(press_scale="0.9" scale="0.8")", true, ScaledAboutMiddle(0.72f, 0.72f)},
        {R"(scale="0.8")", false, ScaledAboutMiddle(0.8f, 0.8f)},
        {R"(flip="true")", false, {-1, 0, 0, 0, 1, 0, 100, 0, 1}},
        // Mirrored and shrunk towards the bottom edge; the plain mirror keeps the press's drop.
        {R"(flip="true" press_scale="0.9")", true, {-0.9f, 0, 0, 0, 0.9f, 0, 94.5f, 4.5f, 1}},
        {R"(flip="true" press_scale="0.9")", false, {-1, 0, 0, 0, 1, 0, 100, 5, 1}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Attributes) + (c.m_Pressed ? " pressed" : ""));
        const vx::misc::CPtr<CButtonExtWidget> button = Button(c.m_Attributes);
        if (c.m_Pressed)
            Press(*button);
        EXPECT_TRUE(SameMatrix(DrawnAfter(*button), c.m_Transform));
        // A draw must leave the shared context as it found it, or whatever is drawn next would
        // inherit the button's transform.
        EXPECT_EQ(Context().GetTransform(), CMatrix3());
    }
}

TEST_F(GameWidgets, ABreathSwellsToItsMiddleAndStartsAgainAtItsEnd)
{
    const vx::misc::CPtr<CButtonExtWidget> button = Button(R"(normal_effect="breath")");
    // The effect's amounts are lengths, not factors. At the middle of the 2 s the button is 4 of
    // 100 narrower, which is 0.96, and 10 of 50 taller, which is 1.2.
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button, 1000), ScaledAboutMiddle(0.96f, 1.2f)));
    // The way back is linear: at 1500 ms half of each amount is left, giving 0.98 and 1.1. At 2000
    // ms the button has its own size again, and 500 ms into the second breath it is back at the
    // halfway values.
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button, 500), ScaledAboutMiddle(0.98f, 1.1f)));
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button, 500), CMatrix3()));
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button, 500), ScaledAboutMiddle(0.98f, 1.1f)));

    // The delay is the phase the first breath starts at; later breaths start from the beginning.
    const vx::misc::CPtr<CButtonExtWidget> late = Button(R"(normal_effect="late_breath")");
    // The 0.5 s delay and the 250 ms frame add up to 750 ms, three quarters of the way to the
    // middle: 1 - 0.04 * 0.75 = 0.97 and 1 + 0.2 * 0.75 = 1.15.
    EXPECT_TRUE(SameMatrix(DrawnAfter(*late, 250), ScaledAboutMiddle(0.97f, 1.15f)));
}

TEST_F(GameWidgets, ABreathKeepsTheScaleOfAnAxisWithoutExtent)
{
    const vx::misc::CPtr<CButtonExtWidget> button =
        Load<CButtonExtWidget>(R"(<button_ext_widget width="100" height="0" normal_effect="breath"/>)");
    const CMatrix3 drawn = DrawnAfter(*button, 1000);
    // Width still follows the breath. A height of 0 offers nothing to turn 10 units into a factor,
    // so that axis must stay at exactly 1 and not become infinite.
    EXPECT_FLOAT_EQ(drawn.m[0], 0.96f);
    EXPECT_FLOAT_EQ(drawn.m[4], 1.0f);
}

TEST_F(GameWidgets, APressStopsTheBreathForGoodUnlessThePressBounces)
{
    const vx::misc::CPtr<CButtonExtWidget> still = Button(R"(normal_effect="breath")");
    const vx::misc::CPtr<CButtonExtWidget> bouncing = Button(R"(normal_effect="breath" mouse_down_effect="press")");
    // Both buttons go through the same steps. The 500 ms frame under the press is longer than the
    // 400 ms press effect, so the bounce is over before the release.
    for (CButtonExtWidget* button : {still.Get(), bouncing.Get()})
    {
        DrawnAfter(*button, 500);
        Press(*button);
        DrawnAfter(*button, 500);
        Release(*button);
        DrawnAfter(*button, 0);
    }
    EXPECT_TRUE(SameMatrix(DrawnAfter(*still, 1000), CMatrix3()));
    // The breath starts anew after the release. Had it merely been held during the press, the
    // first 500 ms would count too, and the button would now be at 1500 ms with scales 0.98 and
    // 1.1.
    EXPECT_TRUE(SameMatrix(DrawnAfter(*bouncing, 1000), ScaledAboutMiddle(0.96f, 1.2f)));
}

TEST_F(GameWidgets, APressBouncesUpToItsHighScaleAndAReleaseBouncesBack)
{
    const vx::misc::CPtr<CButtonExtWidget> button = Button(R"(mouse_down_effect="press" mouse_up_effect="release")");
    Press(*button);
    // Drawn at the low scale before the first step, then along the bounce.
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button), ScaledAboutMiddle(0.8f, 0.8f)));
    // The press effect runs one way, from its low scale of 0.8 to its high scale of 1, and ends
    // there after 400 ms.
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button, 400), CMatrix3()));

    Release(*button);
    // The release effect goes there and back: from 1 to its high scale of 1.2 at half of its 400
    // ms, then to 1 again at the end.
    const std::pair<int64_t, float> release[] = {{0, 1.0f}, {200, 1.2f}, {200, 1.0f}};
    for (const auto& [ms, scale] : release)
        EXPECT_TRUE(SameMatrix(DrawnAfter(*button, ms), ScaledAboutMiddle(scale, scale))) << ms;
}

TEST_F(GameWidgets, AnEffectMissingFromTheSettingsIsLoggedAndLeftOut)
{
    vx::test::CLogCapture log;
    const vx::misc::CPtr<CButtonExtWidget> button =
        Button(R"(press_scale="0.9" mouse_down_effect="absent" normal_effect="absent_too")");
    // The quotes belong to the searched text. Without them the message about 'absent_too' would be
    // counted here as well.
    EXPECT_EQ(log.CountContaining("'absent'"), 1u);
    EXPECT_EQ(log.CountContaining("'absent_too'"), 1u);
    // Neither vanishes while pressed nor breathes: the button keeps its own looks.
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button, 1000), CMatrix3()));
    Press(*button);
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button, 100), ScaledAboutMiddle(0.9f, 0.9f)));
}

TEST_F(GameWidgets, SettingsWithoutTweenEffectsAssertAndLoadNoEffect)
{
    // This scope replaces the fixture's settings, so the press effect merged there cannot be
    // found. It has to be in place before the button is loaded.
    vx::test::CScopedApplicationInfo bare("<settings/>");
    vx::test::CLogCapture log;
    const vx::misc::CPtr<CButtonExtWidget> button = Button(R"(press_scale="0.9" mouse_down_effect="press")");
    EXPECT_EQ(log.CountAssertions("tag"), 1u);
    Press(*button);
    // With no effect loaded the press falls back to the plain press_scale, fully applied from the
    // first frame.
    EXPECT_TRUE(SameMatrix(DrawnAfter(*button, 100), ScaledAboutMiddle(0.9f, 0.9f)));
}

// Images of 200 x 100 at their own size.
class GameWidgetsImage : public GameWidgets
{
protected:
    GameWidgetsImage() { EXPECT_EQ(m_Images.Add("pic", 200, 100), vx::res::ResOk); }

    vx::misc::CPtr<CImageExtWidget> Image(const std::string& attributes)
    {
        return Load<CImageExtWidget>(R"(<image_ext_widget image="pic" )" + attributes + "/>");
    }

    vx::test::CResourceManagerScope m_Manager;
    // Declared after m_Manager, so the images are destroyed first, while the resource manager
    // still stands.
    vx::test::CImageAssets m_Images{m_Rendering.Factory()};
};

TEST_F(GameWidgetsImage, AnImageIsScaledMirroredAndTurnedAboutItsMiddle)
{
    // Here the middle (100, 50) stays exactly in place, so scale 2 shifts by 100 - 2 * 100 = -100.
    // A maximum size turns into a factor, and the smallest one wins: 50 / 200 = 0.25 in width, but
    // 10 / 100 = 0.1 in height. A maximum never enlarges: at scale 0.5 the image is 100 wide,
    // already below 150, and keeps 0.5.
    const std::pair<const char*, CMatrix3> cases[] = {
        {"", CMatrix3()},
        {R"(scale="2")", {2, 0, 0, 0, 2, 0, -100, -50, 1}},
        {R"(max_width="50")", {0.25f, 0, 0, 0, 0.25f, 0, 75, 37.5f, 1}},
        {R"(max_width="50" max_height="10")", {0.1f, 0, 0, 0, 0.1f, 0, 90, 45, 1}},
        {R"(scale="0.5" max_width="150")", {0.5f, 0, 0, 0, 0.5f, 0, 50, 25, 1}},
        {R"(flip_h="true")", {-1, 0, 0, 0, 1, 0, 200, 0, 1}},
        {R"(flip_v="true")", {1, 0, 0, 0, -1, 0, 0, 100, 1}},
        // Clockwise on the screen: x runs down.
        {R"(angle="90")", {0, 1, 0, -1, 0, 0, 150, -50, 1}},
        // Centred on the origin.
        {R"(center="true")", {1, 0, 0, 0, 1, 0, -100, -50, 1}},
    };
    for (const auto& [attributes, transform] : cases)
        EXPECT_TRUE(SameMatrix(DrawnAfter(*Image(attributes)), transform)) << attributes;
}

TEST_F(GameWidgetsImage, ACentredImageIsHitWhereItIsDrawn)
{
    const vx::misc::CPtr<CProbeWidget> parent = CProbeWidget::Make(nullptr, "parent", 30, 40);
    const vx::misc::CPtr<CImageExtWidget> centred = Image(R"(x="300" y="200" center="true")");
    const vx::misc::CPtr<CImageExtWidget> plain = Image(R"(x="300" y="200")");
    parent->AddChild(centred);
    parent->AddChild(plain);
    // The parent's 30, 40 is added to the image's 300, 200. Centring then takes off half the size,
    // 100 and 50, so the position used for hits moves together with the drawing.
    EXPECT_EQ(centred->GetAbsolutePosition(false), vx::core::CVector2(230, 190));
    EXPECT_EQ(plain->GetAbsolutePosition(false), vx::core::CVector2(330, 240));
}

TEST_F(GameWidgetsImage, AClipRectNeedsFourNumbers)
{
    // The numbers are left, top, width and height, so 10;20;30;40 ends at 10 + 30 = 40 and 20 + 40
    // = 60. Spaces before a number and letters after it are ignored, and an entry that starts with
    // a letter counts as 0. A closing semicolon is not ignored: it spoils the count of four, and
    // no clip is set.
    const std::pair<const char*, const char*> cases[] = {
        {"10;20;30;40", "clip (10,20)-(40,60)"},
        {" 10;20.5;30;40px", "clip (10,20.5)-(40,60.5)"},
        {"x10;20;30;40", "clip (0,20)-(30,60)"},
        {"10;20;30", "clip none"},
        {"10;20;30;40;", "clip none"},
    };
    for (const auto& [rect, clip] : cases)
    {
        vx::test::CLogCapture log;
        const vx::misc::CPtr<CImageExtWidget> image = Image(std::string("clip_rect=\"") + rect + "\"");
        // The text is matched against the asserted expression itself, so rewording that condition
        // in the widget changes this test too.
        EXPECT_EQ(log.CountAssertions("values.size() == 4"), std::string(clip) == "clip none" ? 1u : 0u) << rect;
        m_Log.clear();
        Frame(*image);
        // The log also holds lines other than draws, so the probe's own draw is picked out by its
        // name and event.
        const auto drawn = std::find_if(m_Log.begin(), m_Log.end(),
                                        [](const std::string& line) { return line.rfind("p Render", 0) == 0; });
        ASSERT_NE(drawn, m_Log.end()) << rect;
        EXPECT_NE(drawn->find(clip), std::string::npos) << rect << ": " << *drawn;
    }
}

// Labels in the test font, 100 x 40, with the text "12".
class GameWidgetsLabel : public GameWidgets
{
protected:
    GameWidgetsLabel() { m_Font.SetTexture(std::make_shared<vx::graphics::CTexture>(*m_Rendering.Still(256, 256))); }

    vx::misc::CPtr<CLabelExtWidget> Label(const std::string& attributes,
                                          const std::string& templates = "<GUITemplates/>")
    {
        vx::misc::CPtr<CLabelExtWidget> label = Load<CLabelExtWidget>(
            R"(<label_ext_widget width="100" height="40" )" + attributes + "/>", templates);
        // The label keeps a plain pointer to the fixture's font, so it must not be used after the
        // fixture is gone.
        label->m_Font = &m_Font;
        label->SetText(u"12");
        return label;
    }
    // The colours (0xAARRGGBB) and left edges of the two passes, the shadow's first.
    struct SPasses
    {
        uint32_t m_ShadowColor = 0, m_TextColor = 0;
        float m_ShadowLeft = 0, m_TextLeft = 0;
        size_t m_Vertices = 0;
    };
    SPasses Draw(CLabelExtWidget& label)
    {
        // The result is dropped on purpose: vertices from earlier drawing must not be mixed into
        // the list read after the label is drawn.
        m_Rendering.Drawn();
        label.Draw(m_Rendering.Renderer());
        const std::vector<vx::graphics::CVertex> drawn = m_Rendering.Drawn();
        SPasses passes;
        passes.m_Vertices = drawn.size();
        // Both passes draw the same glyphs, so the list splits into equal halves. With nothing
        // drawn, or an odd count, only m_Vertices is meaningful and the other fields stay 0.
        if (drawn.empty() || drawn.size() % 2 != 0)
            return passes;
        const size_t half = drawn.size() / 2;
        // The braces fill the fields in the order of their declaration, so reordering SPasses
        // would silently swap values here.
        passes = {drawn[0].diffuse, drawn[half].diffuse, drawn[0].x, drawn[half].x, drawn.size()};
        return passes;
    }

    vx::graphics::CFont m_Font = vx::test::MakeTestFont();
};

TEST_F(GameWidgetsLabel, AShadowIsDrawnUnderTheTextInItsOwnColour)
{
    // The temporary pointer returned by Label lives until the end of the full expression, which
    // keeps the label alive while it is drawn.
    const SPasses plain = Draw(*Label(""));
    ASSERT_GT(plain.m_Vertices, 0u);
    // Without a colour of its own the label is white, and so is its default shadow, right under it.
    EXPECT_EQ(plain.m_TextColor, 0xFFFFFFFFu);
    EXPECT_EQ(plain.m_ShadowColor, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(plain.m_ShadowLeft, plain.m_TextLeft);

    // Colours are written alpha first, so 255 200 0 0 is opaque red with 200 = 0xC8.
    const SPasses shadowed = Draw(*Label(R"(color="#255 200 0 0" shadow_color="#255 0 0 0" shadow_x="3")"));
    EXPECT_EQ(shadowed.m_TextColor, 0xFFC80000u);
    EXPECT_EQ(shadowed.m_ShadowColor, 0xFF000000u);
    EXPECT_FLOAT_EQ(shadowed.m_ShadowLeft, shadowed.m_TextLeft + 3.0f);
}

TEST_F(GameWidgetsLabel, TheElementsLookWinsOverItsTemplates)
{
    const std::string templates = R"(<GUITemplates>
        <label_template id="shadowed" shadow_color="#255 0 0 255" shadow_x="5" color="#255 0 200 0"/>
    </GUITemplates>)";
    // The element's shadow_x of 2 replaces the template's 5, while both colours, which the element
    // does not give, come from the template.
    const SPasses passes = Draw(*Label(R"(label_template="shadowed" shadow_x="2")", templates));
    EXPECT_EQ(passes.m_TextColor, 0xFF00C800u);
    EXPECT_EQ(passes.m_ShadowColor, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(passes.m_ShadowLeft, passes.m_TextLeft + 2.0f);
}

TEST_F(GameWidgetsLabel, ALabelAtAlphaZeroDrawsNothingAndAFadeFadesItsShadowToo)
{
    // The shadow's own colour is opaque here, yet it must not be drawn once the text's alpha is 0.
    EXPECT_EQ(Draw(*Label(R"(color="#0 255 255 255" shadow_color="#255 0 0 0")")).m_Vertices, 0u);

    const vx::misc::CPtr<CLabelExtWidget> label = Label(R"(shadow_color="#255 0 0 0")");
    Context().PushColor();
    // The context's alpha scales both passes: 255 * 102 / 255 = 102, which is 0x66. The push and
    // pop around the draw keep the fade from reaching later drawing.
    Context().SetColor(vx::core::CColor(255, 255, 255, 102));
    const SPasses faded = Draw(*label);
    Context().PopColor();
    EXPECT_EQ(faded.m_ShadowColor, 0x66000000u);
    EXPECT_EQ(faded.m_TextColor, 0x66FFFFFFu);
}

TEST_F(GameWidgetsLabel, ATurnedOrScaledLabelTurnsAboutTheMiddleOfItsText)
{
    // The label's middle is (50, 20), so scale 2 shifts by 50 - 2 * 50 = -50 and 20 - 2 * 20 =
    // -20. An angle of 0.0005 degrees must count as none: turning by it would shift y by about
    // 0.0004, more than SameMatrix allows.
    const std::pair<const char*, CMatrix3> cases[] = {
        {"", CMatrix3()},
        {R"(scale="2")", {2, 0, 0, 0, 2, 0, -50, -20, 1}},
        {R"(angle="180")", {-1, 0, 0, 0, -1, 0, 100, 40, 1}},
        {R"(angle="0.0005")", CMatrix3()},
    };
    for (const auto& [attributes, transform] : cases)
    {
        m_Drawn.clear();
        Frame(*Label(attributes));
        // The probe is drawn with each pass: under the shadow's offset, then as it is.
        ASSERT_EQ(m_Drawn.size(), 2u) << attributes;
        EXPECT_TRUE(SameMatrix(m_Drawn[1], transform)) << attributes;
    }
}

} // namespace
} // namespace game::test
