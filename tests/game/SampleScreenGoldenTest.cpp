/*
 * Draws the sample game screen, its welcome dialog, a tooltip and a window of widget samples on a
 * headless device, then compares the captured frames with golden images or with each other. The
 * fixtures build on one another: the base opens a screen and renders it in one call, a second
 * layer draws a single widget as the whole frame, and the last drives a window through input
 * messages. Time moves only when a test moves it, and the particle random source is reset before
 * each screen frame, so that a repeated run gives the same pixels. Other tests load the game's
 * pack and check that images, strings, glyphs, layouts and tooltip templates are there, with a
 * captured log that has to stay free of lines at level 2 or above.
 */
#include "SampleScreen.h"

#include "SampleDialog.h"

#include "Common/UI/GameWidgetKinds.h"
#include "Common/UI/LoadingDialog.h"
#include "Common/UI/ToolTips/BonusToolTipWidget.h"
#include "Common/UI/ToolTips/HouseToolTipWidget.h"
#include "Common/UI/ToolTips/MapToolTipWidget.h"
#include "Common/UI/ToolTips/ServiceToolTipWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Dialogues/DialogueWidget.h"
#include "Shop/ShopItemHouse.h"
#include "Tutorial/TutorialWidget.h"

#include "GamePackFixture.h"

#include "support/FakeInputHost.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"
#include "support/TextFiles.h"
#include "support/TestGraphics.h"
#include "support/FakeInputHost.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/TestCursorHost.h"

#include "vx/anim/Clip.h"
#include "vx/anim/ClipViewObject.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/app/Application.h"
#include "vx/app/D3D9AppGraphics.h"
#include "vx/app/InputManager.h"
#include "vx/app/WindowMessages.h"
#include "vx/core/TimeSystem.h"
#include "vx/core/Timer.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/graphics/ParticleXml.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/ClipButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/ComboBoxWidget.h"
#include "vx/gui/DragBoxWidget.h"
#include "vx/gui/EditWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageBoxWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ListWidget.h"
#include "vx/gui/ProgressBarWidget.h"
#include "vx/gui/RenderControlWidget.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/gui/SliderWidget.h"
#include "vx/gui/TabWidget.h"
#include "vx/gui/TableWidget.h"
#include "vx/gui/ViewWidget.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/PackagesHolder.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/StringsFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace
{

using namespace vx;
using namespace vx::platform::win32;

// The back buffer of the screen tests. The virtual screen is 1536 units high, so one unit is 540 /
// 1536 = 0.3515625 pixels; a width of 2730 units gives 959.8 pixels and fills the row, while 2048
// units give 720 and leave room for bars.
constexpr uint32_t kWidth = 960;
constexpr uint32_t kHeight = 540;

// The middle of a widget on the virtual screen.
core::CPoint MiddleOf(const gui::CWidget& widget)
{
    // Half the size is added while the values are still floats, and the sum is truncated once: a
    // widget at 100.5 with a width of 33 gives 117.
    const core::CVector2 at = widget.GetAbsolutePosition(true);
    return {static_cast<int>(at.X + widget.m_Size.X / 2), static_cast<int>(at.Y + widget.m_Size.Y / 2)};
}

// A window message at a point of a window whose pixels are virtual-screen units.
void Send(app::CInputManager& input, uint32_t message, const core::CPoint& at)
{
    // Mouse messages carry the point in their last parameter, x in the low word and y in the high
    // word. No button or key flags are passed.
    input.OnWindowMessage(message, 0, MakeLong(at.m_X, at.m_Y));
}

// A full click as Windows delivers it: the pointer arrives first, then the button goes down and up
// at the same point. No update of the input manager runs in between or afterwards, so a caller
// that waits for a deferred effect has to call Update itself.
void Click(app::CInputManager& input, const core::CPoint& at)
{
    for (const uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
        Send(input, message, at);
}

// The game's pack on a headless screen; the windmill's clock is set by hand and the meadow runs on a time
// system of its own, on a manual clock.
class SampleScreenTest : public game::test::CGamePackFixture
{
protected:
    // Derived fixtures pass their own language or back-buffer size through here, because the base
    // fixture takes both at construction and a test body would be too late to choose them.
    explicit SampleScreenTest(const char* language = "en", uint32_t width = kWidth, uint32_t height = kHeight)
        : CGamePackFixture(language, width, height)
    {
    }

    // One frame of the screen on a virtual screen of the width, as the application renders it, after the
    // screen ran the meadow for a number of 16 ms frames from its start.
    // act runs on the open screen just before it is drawn.
    std::vector<uint8_t> Frame(int sourceWidth, bool keepAspect, int64_t timeMs, int meadowFrames = 0,
                               const std::function<void()>& act = {})
    {
        // This helper only switches aspect keeping off and does not switch it on again, so a test
        // that calls it several times should pass the same value each time.
        if (!keepAspect)
            m_Renderer.DisableAspectKeeping();
        // The height stays at 1536 units in each case; only the width varies, and with it the
        // shape of the virtual screen.
        m_Renderer.SetSourceSize(sourceWidth, 1536);
        // Pollen and sparkles draw on this shared random source. Without the reset a second call
        // in the same test would continue the sequence and scatter the particles differently.
        graphics::CParticleRandom::Instance().Reset();
        test::CFakeGuiHost host;
        // The GUI host reports the same size as the renderer's source, so that widgets are laid
        // out in the units they are drawn in.
        host.m_ScreenSize = {static_cast<float>(sourceWidth), 1536.0f};
        // Each call makes a new screen, which lets a test compare two frames that start from the
        // same state. The member holds it, so that the act callback can reach it.
        m_Screen = new game::CSampleScreen(m_Time);
        m_Screen->Open();
        // Set after Open and only if the windmill has a timer; a test that asks for a time on a
        // windmill without one gets the frame as it opened.
        if (m_Screen->m_Windmill.m_Timer)
            m_Screen->m_Windmill.m_Timer->SetTotal(static_cast<int32_t>(timeMs));
        // The time system carries on from an earlier call in the same test, so the meadow is put
        // back to its start here before any frames are counted.
        m_Screen->m_Meadow.SetTime(0);
        // The meadow is stepped rather than jumped to its time, since the screen is updated on
        // each frame: 188 frames make 188 * 16 = 3008 ms, 250 make 4000 ms.
        for (int i = 0; i < meadowFrames; ++i)
        {
            // The order matters: the time system reads the clock when it advances, and the
            // screen's update then sees the new time. Updating first would leave the screen one
            // frame behind.
            m_Clock.Advance(16);
            m_Time.Advance();
            m_Screen->OnUpdate();
        }
        // Runs while the local GUI host is still in place and before the frame begins, so whatever
        // the callback changes on the screen shows in the captured image.
        if (act)
            act();
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and this
        // function has to return the pixels.
        EXPECT_TRUE(m_Renderer.BeginFrame());
        m_Screen->Draw(m_Renderer);
        // Drawn after the screen, as the background reaches beyond the visible area and the bars
        // have to cover it.
        app::CApplication::DrawLetterbox(m_AppGraphics, m_Renderer);
        // Ends the batched drawing before the capture; reading the back buffer earlier could miss
        // what is still queued in the batcher.
        m_Renderer.GetBatcher().EndScene();
        return m_Graphics.Gl().CaptureBackBuffer();
    }

    // The widgets' fades and clips run on a clock that only the tests move.
    test::CScopedTimeSystem m_WidgetTime;
    app::CD3D9AppGraphics m_AppGraphics;
    // Declared before the time system that is built on it, so that it is constructed first and
    // destroyed last.
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    // The last member, hence the first to be released, while the time system the screen was given
    // still exists.
    misc::CPtr<game::CSampleScreen> m_Screen;
};

// Loading the pack happens in the base fixture, so the log already holds its lines when the body
// starts. The resources are then looked up by id, and the composed ones, clips and particles, are
// also opened to see that their contents arrived.
TEST_F(SampleScreenTest, MainPackageLoadsSilentlyAndEveryImageReachesTheFactory)
{
    ASSERT_TRUE(m_Registered);
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    for (const char* id :
         {"bg_meadow", "windmill_frames", "windmill", "gui_cursors", "gui_cursors_pointer",
          "gui_cursors_hand", "gui_cursors_text", "gui_cursors_hourglass", "font_text_image", "bird_flap_frames",
         "bird_flap", "sun_glow", "pollen_dot", "sign_board", "butterfly_flap_frames", "butterfly_flap"})
        EXPECT_TRUE(m_Factory.HasResource(IdString(id))) << id;
    // The sky is a prebuilt block that builds its three objects, each with its image.
    EXPECT_TRUE(m_Clips.HasResource(IdString("meadow_sky")));
    anim::CClip sky;
    // Having the resource only shows that the id is known; loading the clip builds its objects,
    // which is what the count and the asset names below rely on.
    ASSERT_TRUE(sky.Load(IdString("meadow_sky")));
    ASSERT_EQ(sky.GetObjects().size(), 3u);
    for (const auto& object : sky.GetObjects())
        EXPECT_FALSE(object->GetAssetName().IsEmpty()) << object->GetId().CStr();
    // The meadow nests the sky and the three field clips, each compiled from XML at load.
    anim::CClip meadow;
    ASSERT_TRUE(meadow.Load(IdString("meadow")));
    ASSERT_EQ(meadow.GetObjects().size(), 4u);
    for (const auto& object : meadow.GetObjects())
    {
        // Has to be fatal: the static_cast below is valid only for an object that really is a
        // clip, and the type name is what proves it.
        ASSERT_EQ(object->GetTypeName(), "clip");
        EXPECT_FALSE(static_cast<const anim::CClipViewObject&>(*object).GetClip().GetObjects().empty())
            << object->GetId().CStr();
    }
    // "pollen" is packed as the record its source parses to; "sign_sparkle" stays XML.
    const std::string source = test::ReadTextFile(VX_DATA_SOURCE "/main_package/particles/pollen.xml");
    graphics::CParticleEmitterDesc parsed;
    ASSERT_TRUE(graphics::ParseParticleXml(source.data(), source.size(), IdString("pollen"), parsed));
    const graphics::CParticleEmitterDesc* packed = m_Particles.GetParticleSystem(IdString("pollen"));
    ASSERT_NE(packed, nullptr);
    // The two descriptions are compared through the record each one writes, so a difference in any
    // byte of the record fails the test. The second vector takes its size from the first, which
    // works because declarators on one line are initialized from left to right.
    std::vector<uint8_t> expected(graphics::CParticleEmitterDesc::RecordSize), actual(expected.size());
    parsed.Write(expected.data());
    packed->Write(actual.data());
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(m_Particles.HasResource(IdString("sign_sparkle")));
    // Checked a second time because the clips and the particle system were loaded after the first
    // check and may have logged something of their own.
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    EXPECT_TRUE(m_Strings->HasResource(IdString("strings")));
    EXPECT_TRUE(m_Fonts.HasResource(IdString("font_text")));
    // The window title of "game.xml".
    EXPECT_EQ(m_Strings->ExpandReferences("$9000"), u"Meadowlark");
}

// Loads the dialog's layout without opening a screen, then finds each control by id, checks its
// concrete type by a cast and compares its values with what the layout should give. The geometry
// checks hold relations between controls where possible, so that moving a control within the frame
// doesn't break them.
TEST_F(SampleScreenTest, TheWelcomeDialogLoadsFromTheGuiAsset)
{
    ASSERT_TRUE(m_Gui.HasResource(IdString("gui")));
    const core::CSettingsGroup* element = m_Gui.FindGuiGroup(IdString("gui"), IdString("window"), "sample_dialog");
    ASSERT_NE(element, nullptr);
    // The shared empty group is a valid pointer too, so a check for null alone would let a missing
    // layout pass.
    EXPECT_NE(element, &core::g_EmptySettingsGroup);
    const misc::CPtr<gui::CWindow> dialog = new game::CSampleDialog();
    ASSERT_TRUE(m_Gui.LoadWindow(game::CSampleDialog::LayoutId, dialog.Get()));
    const misc::CPtr<gui::CWidget> title = dialog->FindChild(IdString("title"), true);
    const misc::CPtr<gui::CWidget> wheat = dialog->FindChild(IdString("wheat"), true);
    ASSERT_TRUE(title && wheat);
    // Casting to a reference throws if the widget is of another class, which fails the test just
    // as a failed check does, so no null check is needed here.
    EXPECT_EQ(dynamic_cast<gui::CLabelWidget&>(*title).GetText(), m_Strings->ExpandReferences("$9001"));
    EXPECT_NE(dynamic_cast<gui::CLabelWidget&>(*title).m_Font, nullptr);
    EXPECT_NE(dynamic_cast<gui::CImageWidget&>(*wheat).GetImage().m_Texture, nullptr);
    ASSERT_TRUE(dialog->GetBackground());
    EXPECT_NE(dialog->GetBackground()->GetImage().m_Texture, nullptr);
    EXPECT_TRUE(dialog->GetToolTipLabel());
    EXPECT_TRUE(dialog->GetToolTipBackground());
    // The wheat lies under the title, both inside the frame, whose middle is a whole number of 16-unit
    // steps.
    EXPECT_GE(wheat->GetPosition().Y, title->GetPosition().Y + title->m_Size.Y);
    EXPECT_LE(wheat->GetPosition().Y + wheat->m_Size.Y, dialog->m_Size.Y);
    EXPECT_LE(title->GetPosition().X + title->m_Size.X, dialog->m_Size.X);
    // The frame has a border of 16 units on each side, 32 together, and the rest is filled in
    // 16-unit steps. A width of 672 leaves 640, which divides evenly; 680 would leave 648 and a
    // remainder of 8, so that the pattern would be cut.
    EXPECT_EQ((static_cast<int>(dialog->m_Size.X) - 32) % 16, 0);
    EXPECT_EQ((static_cast<int>(dialog->m_Size.Y) - 32) % 16, 0);

    // The OK button: four looks cut from its strip, fading into each other over 150 ms, labelled.
    const auto* ok = dynamic_cast<const gui::CButtonWidget*>(dialog->FindChild(IdString("ok"), true).Get());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetStatesMask(), "nopd");
    EXPECT_EQ(ok->m_FadeTime, 150.0f);
    // Fatal inside the loop, since the next line follows the image pointer; the state number in
    // the message tells which look is absent.
    for (uint32_t state = 0; state < gui::CButtonWidget::StateCount; ++state)
    {
        ASSERT_TRUE(ok->GetStateImage(state)) << state;
        EXPECT_NE(ok->GetStateImage(state)->GetImage().m_Texture, nullptr) << state;
    }
    ASSERT_TRUE(ok->GetLabel());
    EXPECT_EQ(ok->GetLabel()->GetText(), m_Strings->ExpandReferences("$9060"));
    EXPECT_NE(ok->GetLabel()->m_Font, nullptr);
    EXPECT_EQ(ok->m_Push.m_PressSound, IdString("snd_click"));
    EXPECT_LE(ok->GetPosition().Y + ok->m_Size.Y, dialog->m_Size.Y);

    // The check box: its four pictures and its caption, unchecked.
    const auto* music = dynamic_cast<const gui::CCheckboxWidget*>(dialog->FindChild(IdString("music"), true).Get());
    ASSERT_NE(music, nullptr);
    // A box and a check mark, each in a normal and a gray form. Going through raw pointers lets
    // one loop test both the widget and its texture.
    for (const gui::CImageWidget* part : {music->GetBox().Get(), music->GetCheck().Get(), music->GetGrayBox().Get(),
                                          music->GetGrayCheck().Get()})
    {
        ASSERT_NE(part, nullptr);
        EXPECT_NE(part->GetImage().m_Texture, nullptr);
    }
    EXPECT_EQ(music->GetLabel()->GetText(), m_Strings->ExpandReferences("$9005"));
    EXPECT_FALSE(music->IsChecked());
    // The interaction test further down advances 200 ms to let this fade finish, so a longer time
    // here needs a longer wait there.
    EXPECT_EQ(music->GetCheckTime(), 150);
    // The slider halfway along its 480-unit track.
    const auto* volume = dynamic_cast<const gui::CSliderWidget*>(dialog->FindChild(IdString("volume"), true).Get());
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetValue(), 0.5f);
    EXPECT_EQ(volume->m_Size.X, 480.0f);
    EXPECT_NE(volume->GetThumb()->GetImage().m_Texture, nullptr);
    EXPECT_NE(volume->GetTrack()->GetImage().m_Texture, nullptr);
    // The progress bar, filled by the dialog to 0.4 of its width.
    const auto* harvest =
        dynamic_cast<const gui::CProgressBarWidget*>(dialog->FindChild(game::CSampleDialog::ProgressId, true).Get());
    ASSERT_NE(harvest, nullptr);
    EXPECT_EQ(harvest->GetValue(), game::CSampleDialog::kProgress);
    // The fill is the frame's width times the value: at 0.4 a bar 500 units wide has a fill of
    // 200. The comparison allows for float rounding, as the product may not be exact.
    EXPECT_FLOAT_EQ(harvest->GetFill()->m_Size.X, harvest->m_Size.X * game::CSampleDialog::kProgress);
    EXPECT_NE(harvest->GetFill()->GetImage().m_Texture, nullptr);
    EXPECT_NE(harvest->GetFrame()->GetImage().m_Texture, nullptr);
    // The vertical scroll bar: ten values in pages of three, at 2, its thumb a page of its track long.
    const auto* pages = dynamic_cast<const gui::CScrollWidget*>(dialog->FindChild(IdString("pages"), true).Get());
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->m_Vertical);
    EXPECT_EQ(pages->m_MaxValue, 10.0f);
    EXPECT_EQ(pages->m_PageSize, 3.0f);
    EXPECT_EQ(pages->m_Value, 2.0f);
    EXPECT_EQ(pages->m_Size.Y, 112.0f);
    for (const gui::CButtonWidget* part :
         {pages->GetThumb().Get(), pages->GetTopButton().Get(), pages->GetBottomButton().Get()})
        EXPECT_NE(part->GetStateImage(gui::CButtonWidget::StateNormal)->GetImage().m_Texture, nullptr);
    // The clip button: three clips, the disabled look sharing the resting one's widget.
    const auto* sheaf = dynamic_cast<const gui::CClipButtonWidget*>(dialog->FindChild(IdString("sheaf"), true).Get());
    ASSERT_NE(sheaf, nullptr);
    for (uint32_t state = 0; state < gui::CClipButtonWidget::StateCount; ++state)
    {
        ASSERT_TRUE(sheaf->GetStateWidget(state)) << state;
        EXPECT_FALSE(sheaf->GetStateWidget(state)->m_Clip.GetObjects().empty()) << state;
    }
    // Compares the pointers and not the contents: the disabled state has to be the very same
    // widget as the resting one, while the hover state needs one of its own.
    EXPECT_EQ(sheaf->GetStateWidget(gui::CClipButtonWidget::StateDisabled),
              sheaf->GetStateWidget(gui::CClipButtonWidget::StateNormal));
    EXPECT_NE(sheaf->GetStateWidget(gui::CClipButtonWidget::StateOver),
              sheaf->GetStateWidget(gui::CClipButtonWidget::StateNormal));
    // Every control lies inside the dialog's frame.
    for (const char* id : {"wheat", "name", "music", "sheaf", "volume", "harvest", "pages", "ok"})
    {
        const misc::CPtr<gui::CWidget> widget = dialog->FindChild(IdString(id), true);
        ASSERT_TRUE(widget) << id;
        // These positions are measured against the dialog's own size, so a control may begin at 16
        // and has to end 16 before the far edge. In a dialog 672 units wide, a control of 480
        // units can start no further right than 672 - 16 - 480 = 176.
        const core::CVector2 at = widget->GetAbsolutePosition(false);
        EXPECT_GE(at.X, 16.0f) << id;
        EXPECT_GE(at.Y, 16.0f) << id;
        EXPECT_LE(at.X + widget->m_Size.X, dialog->m_Size.X - 16.0f) << id;
        EXPECT_LE(at.Y + widget->m_Size.Y, dialog->m_Size.Y - 16.0f) << id;
    }
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// Covers the picture-bearing controls of the samples window: a framed image, a strip to drag, a
// map in a view and a masked control. The window is a plain one, so whatever the checks find comes
// from the layout and not from code in a window class.
TEST_F(SampleScreenTest, TheWidgetSamplesWindowLoadsItsPicturesFromTheGuiAsset)
{
    const misc::CPtr<gui::CWindow> window = new gui::CWindow();
    ASSERT_TRUE(m_Gui.LoadWindow(IdString("sample_widgets"), window.Get()));
    // Returns a counted pointer that dies at the end of the statement using it. The raw pointers
    // taken from it stay valid because the window keeps its children for as long as the test holds
    // the window.
    const auto find = [&](const char* id) { return window->FindChild(IdString(id), true); };

    const auto* frame = dynamic_cast<const gui::CImageBoxWidget*>(find("framed_wheat").Get());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->GetFrame().m_Texture, nullptr);
    EXPECT_EQ(frame->m_Insets.m_Left, 16.0f);

    const auto* strip = dynamic_cast<const gui::CDragBoxWidget*>(find("animal_strip").Get());
    ASSERT_NE(strip, nullptr);
    // The strip has one child that holds the icons, and it is this child that moves during a drag.
    // Five icons over 500 units come to 100 each, which is why the drag test further down expects
    // -200 after two icons.
    ASSERT_EQ(strip->m_Children.size(), 1u);
    const gui::CWidget& icons = *strip->m_Children[0];
    ASSERT_EQ(icons.m_Children.size(), 5u);
    EXPECT_EQ(icons.GetSize().X, 500.0f);
    for (const misc::CPtr<gui::CWidget>& icon : icons.m_Children)
        EXPECT_NE(dynamic_cast<const gui::CImageWidget&>(*icon).GetImage().m_Texture, nullptr);
    EXPECT_EQ(strip->GetStickMode(), gui::CDragBoxWidget::StickModeByWay);

    const auto* map = dynamic_cast<const gui::CViewWidget*>(find("farm_map").Get());
    ASSERT_NE(map, nullptr);
    // Fatal, because the number of children is read through the content on the next line.
    ASSERT_TRUE(map->GetContent());
    EXPECT_EQ(map->GetContent()->m_Children.size(), 1u);
    EXPECT_EQ(map->GetController().m_ContentSize.X, 2048.0f);
    EXPECT_EQ(map->GetController().GetScale().X, 1.0f);

    const auto* round = dynamic_cast<const gui::CRenderControlWidget*>(find("round_farm").Get());
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->GetMaskId(), IdString("gui_round_mask"));
    ASSERT_EQ(round->m_Effects.size(), 1u);
    EXPECT_TRUE(m_Factory.HasResource(IdString("gui_round_mask")));
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// Looks at the same window as the test before it, this time at the controls that hold text and
// rows. Texts are compared with the expanded string references, so the checks hold whatever
// wording the table has.
TEST_F(SampleScreenTest, TheWidgetSamplesWindowLoadsItsListsTableAndTabsFromTheGuiAsset)
{
    const misc::CPtr<gui::CWindow> window = new gui::CWindow();
    ASSERT_TRUE(m_Gui.LoadWindow(IdString("sample_widgets"), window.Get()));
    const auto find = [&](const char* id) { return window->FindChild(IdString(id), true); };

    const auto* crops = dynamic_cast<const gui::CListWidget*>(find("crops").Get());
    ASSERT_NE(crops, nullptr);
    ASSERT_NE(crops->m_Font, nullptr);
    ASSERT_EQ(crops->GetLineCount(), 5);
    EXPECT_EQ(crops->GetLineText(0), m_Strings->ExpandReferences("$9110"));
    EXPECT_NE(crops->m_Background->GetImage().m_Texture, nullptr);
    // The number of visible lines is a float, as a list can show part of a line; at least 5.0
    // means that the last of the five crops is shown in full.
    EXPECT_GE(crops->GetVisibleLines(), 5.0f) << "every crop shows";

    const auto* seasons = dynamic_cast<const gui::CComboBoxWidget*>(find("seasons").Get());
    ASSERT_NE(seasons, nullptr);
    ASSERT_TRUE(seasons->m_List && seasons->m_Label && seasons->m_Button);
    EXPECT_EQ(seasons->m_List->GetLineCount(), 4);
    EXPECT_EQ(seasons->m_Label->GetText(), m_Strings->ExpandReferences("$9120"));
    EXPECT_FALSE(seasons->IsListOpen());

    // The title row stays over five prices, three of them shown.
    const auto* prices = dynamic_cast<const gui::CTableWidget*>(find("prices").Get());
    ASSERT_NE(prices, nullptr);
    // One title row and five prices. With three prices in view the rest needs scrolling, so the
    // scroll bar must exist and must not be hidden.
    EXPECT_EQ(prices->m_RowCount, 6);
    EXPECT_EQ(prices->m_ColumnCount, 2);
    EXPECT_TRUE(prices->HasFixedTitle());
    ASSERT_TRUE(prices->m_ScrollWidget);
    EXPECT_FALSE(prices->m_ScrollWidget->m_Flags & gui::CBaseWidget::FlagHidden);

    const auto* tabs = dynamic_cast<const gui::CTabWidget*>(find("farm_tabs").Get());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->m_Tabs.size(), 2u);
    // Tabs count from 0, so the first one is selected on loading and the label checked below
    // belongs to the second.
    EXPECT_EQ(tabs->m_Selected, 0);
    ASSERT_TRUE(tabs->m_Tabs[1].m_Button->GetLabel());
    EXPECT_EQ(tabs->m_Tabs[1].m_Button->GetLabel()->GetText(), m_Strings->ExpandReferences("$9141"));
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// The recording audio manager exists before the screen opens, so it sees the calls from the first
// one on. Both sounds are added to it beforehand under the ids the screen asks for.
TEST_F(SampleScreenTest, OpeningStartsTheThemeAndTheBirdsWithTheirAssetsValues)
{
    test::CRecordingAudioManager audio;
    audio.AddSound(game::CSampleScreen::kThemeId, 32000.0);
    audio.AddSound(game::CSampleScreen::kBirdsId, 6000.0);
    game::CSampleScreen screen(core::CTimeSystem::Instance());
    screen.Open();
    // Between the screen's and the dialog's own opening sounds, which name none.
    EXPECT_EQ(audio.CallTexts(),
              (std::vector<std::string>{"PlaySound  -2 -2 -2 -2", "PlaySound snd_meadow_theme -2 -2 -2 -2",
                                        "PlaySound snd_birds -2 -2 -2 -2", "PlaySound  -2 -2 -2 -2"}));
    // The two calls without a name leave nothing playing, so just the theme and the birds are
    // live.
    EXPECT_EQ(audio.LiveIds().size(), 2u);
}

// Every character of each language's strings has a glyph in the game's font.
class SampleScreenLanguageTest : public SampleScreenTest, public testing::WithParamInterface<const char*>
{
protected:
    // GetParam is static in the test framework, so it can be called here although the base that
    // provides it is constructed after the screen fixture.
    SampleScreenLanguageTest() : SampleScreenTest(GetParam()) {}
};

// Runs once for each language listed in the instantiation below. The pack is loaded in that
// language, so the same ids expand to different texts.
TEST_P(SampleScreenLanguageTest, TheGameFontCoversEveryCharacterOfTheStrings)
{
    const graphics::CFont* font = m_Fonts.GetFont(IdString("font_text"));
    ASSERT_NE(font, nullptr);
    // The ids are listed by hand: a string added to the table is covered only after its number is
    // added here.
    for (const int id : {9000, 9001, 9002, 9003, 9005, 9050,
                         // the widget samples
                         9101, 9102, 9110, 9111, 9112, 9113, 9114, 9120, 9121, 9122, 9123, 9130, 9131, 9140,
                         9141, 9142, 9143})
    {
        const std::u16string text = m_Strings->ExpandReferences("$" + std::to_string(id));
        // An empty text would pass the loop below without a single glyph being looked up, so it is
        // ruled out first.
        ASSERT_FALSE(text.empty()) << id;
        // Goes by UTF-16 units; a character beyond the basic plane would be looked up as two
        // halves and not as one.
        for (const char16_t c : text)
            EXPECT_NE(font->FindGlyph(c), nullptr) << id << " U+" << int(c);
    }
}

// Glyph images lie inside the font's one texture and never overlap, so no glyph samples another.
TEST_F(SampleScreenTest, FontGlyphRectanglesLieInsideTheTextureApart)
{
    // The font is the one the game's texts are drawn with; its texture gives the bounds that the
    // rectangles are measured against.
    const graphics::CFont* font = m_Fonts.GetFont(IdString("font_text"));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    const int width = font->GetTexture()->GetWidth(), height = font->GetTexture()->GetHeight();
    EXPECT_LE(width, 1024);
    EXPECT_LE(height, 1024);
    const std::vector<graphics::FontGlyph>& glyphs = font->GetData()->GetGlyphs();
    // Guards the loops below against passing on an almost empty list.
    ASSERT_GT(glyphs.size(), 95u);
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const graphics::FontGlyph& a = glyphs[i];
        // The far edges are exclusive, so a glyph may end exactly at the texture's border: in a
        // texture 1024 wide, x = 1000 with a width of 24 still fits.
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height) << a.code;
        // Starting behind i takes each pair once and never sets a glyph against itself, which
        // would count as an overlap.
        for (size_t j = i + 1; j < glyphs.size(); ++j)
        {
            const graphics::FontGlyph& b = glyphs[j];
            // Two rectangles are apart if one ends before the other begins on either axis. Sharing
            // an edge is allowed: a glyph at x = 10 with a width of 6 ends at 16, and a neighbour
            // may start at 16. A glyph without area, such as a blank, covers no pixels and so
            // can't overlap.
            const bool apart = a.width == 0 || b.width == 0 || a.height == 0 || b.height == 0 ||
                               a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.code << " and " << b.code;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleScreenLanguageTest, testing::Values("en", "de"));

// One row of the golden table: which language to load, how to render the screen and which image to
// expect. The fields are given in order at the instantiation, so a new field belongs at the end
// and needs a default if the existing rows are to stay as they are.
struct SGoldenCase
{
    // Becomes the suffix of the test's name, so it has to be unique within the table and made of
    // characters the test framework accepts there.
    const char* m_Name;
    const char* m_Language;
    // Two cases may name the same image: "fr" expects the English one, which is how the fallback
    // of the language is proved.
    const char* m_Golden;
    int m_SourceWidth;
    bool m_KeepAspect;
    // Goes to the windmill's timer alone; the meadow is moved by the frame count below.
    int64_t m_TimeMs;
    // In frames of 16 ms. Rows that leave it out show the meadow at its start.
    int m_MeadowFrames = 0;
};

// Found by the test framework through the type of its argument. It makes a failing case print its
// name and not the raw bytes of the struct.
void PrintTo(const SGoldenCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class SampleScreenGoldenTest : public SampleScreenTest, public testing::WithParamInterface<SGoldenCase>
{
protected:
    // The language has to reach the base constructor, as the pack is loaded there; the other
    // fields of the case are only needed in the test body.
    SampleScreenGoldenTest() : SampleScreenTest(GetParam().m_Language) {}
};

TEST_P(SampleScreenGoldenTest, FrameMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const SGoldenCase& c = GetParam();
    const std::vector<uint8_t> frame = Frame(c.m_SourceWidth, c.m_KeepAspect, c.m_TimeMs, c.m_MeadowFrames);
    // Four bytes a pixel, 960 * 540 * 4 = 2073600 in total. Fatal, so that an incomplete capture
    // is not handed to the comparison with a width and height it doesn't have. The cast comes
    // first to keep the product in size_t.
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    EXPECT_TRUE(m_Fonts.HasResource(IdString("font_text")));
    platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(
        test::MatchesGolden(c.m_Golden, frame, kWidth, kHeight, gl.GetGlRenderer(), gl.GetGlVersion()));
}

// The game's virtual screen (stretched) at the start of the windmill's loop and of the meadow (every part
// still transparent), the square one kept in aspect behind bars, in the loop's fourth frame, and the
// meadow three seconds on: both birds in the sky, the glow over the sun, pollen drifting over the field,
// the butterfly on its path and the farm sign swinging.
INSTANTIATE_TEST_SUITE_P(Screens, SampleScreenGoldenTest,
                         testing::Values(SGoldenCase{"en", "en", "sample_screen_en", 2730, false, 0},
                                         SGoldenCase{"de", "de", "sample_screen_de", 2730, false, 0},
                                         // A language without a table falls back to the first one.
                                         SGoldenCase{"fr", "fr", "sample_screen_en", 2730, false, 0},
                                         SGoldenCase{"letterbox", "en", "sample_screen_letterbox", 2048, true,
                                                     300},
                                         SGoldenCase{"meadow", "en", "sample_screen_meadow", 2730, false, 0,
                                                     188}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

// OK on the first screen, clicked through the input manager, closes the welcome dialog at the screen's next
// update: the meadow and the windmill remain.
TEST_F(SampleScreenTest, ClickingOkClosesTheWelcomeDialogAtTheNextUpdate)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    // Called for its effect alone; the cursors must be in place before the first mouse message,
    // because buttons set the pointer's look.
    static_cast<void>(test::TestCursors());
    test::CFakeInputHost host;
    // Lives outside the callback, so it still exists while the screen is drawn after the click.
    app::CInputManager input{host};
    const std::vector<uint8_t> frame = Frame(2730, false, 0, 0, [&]
    {
        // Taking the screen as its root, the input manager opens it again, with a dialog of its own.
        input.SetRootWidget(m_Screen);
        // Runs before the dialog is looked up, since the screen becomes the root and opens again
        // here.
        input.Update();
        // Taken only now: a pointer fetched before the update could be the dialog of the first
        // opening, and a click aimed at that one would prove nothing.
        const misc::CPtr<gui::CWindow> dialog = m_Screen->GetModal();
        // A fatal failure here leaves only the callback. The frame is still drawn afterwards, and
        // the comparison below then runs on a screen that may still have its dialog.
        ASSERT_TRUE(dialog);
        const misc::CPtr<gui::CWidget> ok = dialog->FindChild(game::CSampleDialog::OkId, true);
        ASSERT_TRUE(ok);
        Click(input, MiddleOf(*ok));
        // The click only marks the dialog for closing. Removing it at once would take it away
        // while its own button is still handling the message.
        EXPECT_EQ(m_Screen->GetModal().Get(), dialog.Get()) << "until the next update";
        input.Update();
        EXPECT_FALSE(m_Screen->GetModal());
    });
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    platform::gfx::GlDevice& gl = m_Graphics.Gl();
    EXPECT_TRUE(test::MatchesGolden("sample_screen_closed", frame, kWidth, kHeight, gl.GetGlRenderer(),
                                    gl.GetGlVersion()));
}

// The bars are searched for a single pixel that isn't black, and one pixel beside the left bar is
// checked as well; without it a frame that is black throughout would pass.
TEST_F(SampleScreenTest, LetterboxBarsAreBlackThoughTheBackgroundExtendsUnderThem)
{
    // 2048 x 1536 in 960 x 540: scale 540 / 1536, bars of 120 pixels.
    const std::vector<uint8_t> frame = Frame(2048, true, 0);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    size_t coloured = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        // Half-open ranges of columns: 0 to 119 on the left and 840 to 959 on the right, with the
        // 720 columns of the picture between them.
        for (const auto& [from, to] : {std::pair{0u, 120u}, std::pair{840u, 960u}})
        {
            for (uint32_t x = from; x < to; ++x)
            {
                // Pixels lie row after row, four bytes each: the first pixel of row 1 starts at
                // byte 960 * 4 = 3840.
                const uint8_t* p = &frame[(size_t(y) * kWidth + x) * 4];
                // Adds 1 if any of the three colour bytes is set. The fourth byte is left out, as
                // it says nothing about the colour.
                coloured += p[0] != 0 || p[1] != 0 || p[2] != 0;
            }
        }
    }
    EXPECT_EQ(coloured, 0u);
    // Column 121 is the second one of the picture, one pixel clear of the bar's edge at 120.
    const uint8_t* inside = &frame[(size_t(10) * kWidth + 121) * 4];
    EXPECT_NE(inside[0] + inside[1] + inside[2], 0);
}

// Builds each kind of tooltip, fills it the way the game would and then looks for the two parts by
// id. A part that a tooltip fills but its template lacks should show up as a log line, so the log
// is checked as well.
TEST_F(SampleScreenTest, TheTooltipTemplatesHoldEveryPartTheirTooltipsFill)
{
    // Declared ahead of the tooltips that are given its address, so it is destroyed after them.
    game::CShopItemHouse bakery;
    bakery.m_Name = "$9003";
    bakery.m_ImageBase = "gui_wheat";
    bakery.m_ProductImage = IdString("gui_wheat");
    // Two raw materials, so that the tooltips meet a list with more than one entry.
    bakery.m_RawMaterials = {IdString("gui_wheat"), IdString("gui_wheat")};
    // Drops what loading the pack logged, so that the check at the end speaks for the tooltips
    // alone.
    m_Log.Clear();
    const misc::CPtr<game::CSimpleToolTipWidget> simple = new game::CSimpleToolTipWidget();
    simple->SetText(u"$9003");
    const misc::CPtr<game::CSimpleToolTipWidget> big = new game::CSimpleToolTipWidget(IdString("simple_tool_tip_big"));
    big->SetText(u"$9001");
    const misc::CPtr<game::CBonusToolTipWidget> bonus = new game::CBonusToolTipWidget();
    bonus->SetTitle(u"$9002").SetText(u"$9003");
    const misc::CPtr<game::CMapToolTipWidget> map = new game::CMapToolTipWidget();
    map->SetText(u"$9002");
    const misc::CPtr<game::CServiceToolTipWidget> service = new game::CServiceToolTipWidget();
    service->SetText(&bakery).ShowAt(100.0f, 300.0f);
    const misc::CPtr<game::CHouseToolTipWidget> house = new game::CHouseToolTipWidget();
    // SetHouse takes no argument, so the item has to be assigned first.
    house->m_Item = &bakery;
    house->SetHouse();
    // The list needs a single element type, hence each tooltip is wrapped in a pointer to the
    // common base.
    for (const misc::CPtr<game::CTipWidget>& tip :
         {misc::CPtr<game::CTipWidget>(simple.Get()), misc::CPtr<game::CTipWidget>(big.Get()),
          misc::CPtr<game::CTipWidget>(bonus.Get()), misc::CPtr<game::CTipWidget>(map.Get()),
          misc::CPtr<game::CTipWidget>(service.Get()), misc::CPtr<game::CTipWidget>(house.Get())})
    {
        EXPECT_TRUE(tip->FindChild(IdString("tool_back"), true)) << tip->GetId().CStr();
        EXPECT_TRUE(tip->FindChild(IdString("text_container"), false)) << tip->GetId().CStr();
    }
    // These two are loaded straight from their templates, with no text set: the test asks only
    // whether the templates load, not what they look like when filled.
    const misc::CPtr<game::CTutorialWidget> tutorial = new game::CTutorialWidget();
    EXPECT_TRUE(tutorial->LoadFromTemplate(IdString("tutorial")));
    const misc::CPtr<game::CDialogueWidget> dialogue = new game::CDialogueWidget();
    EXPECT_TRUE(dialogue->LoadFromTemplate(IdString("dialogue")));
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

TEST_F(SampleScreenTest, TheLoadingWindowHasItsPartsAndEveryHintItsText)
{
    // The dialog looks for the language's logo.
    const test::CScopedApplicationInfo info(R"(<settings language="en"/>)");
    // Has to come before the dialog is made, so that the game's own widget kinds are known when
    // its layout is built. The log is cleared after it, so that only the dialog's lines count.
    game::RegisterGameWidgets();
    m_Log.Clear();
    const misc::CPtr<game::CLoadingDialog> dialog = new game::CLoadingDialog();
    // The dialog's constructor finds these parts; a null here means that the layout has no widget
    // for one of them.
    EXPECT_NE(dialog->m_ProgressMessage, nullptr);
    EXPECT_NE(dialog->m_LoadingMessage, nullptr);
    EXPECT_NE(dialog->m_LoadingWrapper, nullptr);
    EXPECT_NE(dialog->m_Cloud, nullptr);
    EXPECT_NE(dialog->m_Back, nullptr);
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    for (const std::string& hint : dialog->m_Hints)
    {
        // Hints are stored as narrow text and the string table works in UTF-16, so each is widened
        // before its reference is expanded.
        const std::u16string text = m_Strings->ExpandReferences(misc::AnsiToWide(hint));
        // A reference that can't be resolved would still begin with "$". The first character is
        // read only after the test for an empty text, which counts as a failure too.
        EXPECT_FALSE(text.empty() || text[0] == u'$') << hint;
    }
}

// Renders two new screens that differ only in the windmill's time, 0 and 300 ms, and sorts each
// changed pixel by whether it lies within the mill's rectangle. No meadow frames are run, so the
// mill is the one part allowed to change.
TEST_F(SampleScreenTest, TheWindmillTurnsWhileTheRestStandsStill)
{
    const std::vector<uint8_t> first = Frame(2730, false, 0);
    const std::vector<uint8_t> later = Frame(2730, false, 300);
    // The windmill's rectangle in back-buffer pixels: the virtual screen is scaled to 960 x 540.
    const graphics::CFloatRect mill = game::CSampleScreen::WindmillRect(2730);
    // Pixels per virtual unit, taken from the height. It serves for x as well, since 2730 units
    // come to nearly the full 960 pixels.
    const float k = float(kHeight) / 1536;
    size_t inside = 0, outside = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const size_t at = (size_t(y) * kWidth + x) * 4;
            // Four bytes are compared, so a change in the alpha byte counts as well.
            const bool differs = std::equal(&first[at], &first[at] + 4, &later[at]) == false;
            // The rectangle is widened by about a pixel on each side, because scaled edges fall
            // between pixels. A span from 100 to 500 units is 35.2 to 175.8 pixels and takes in
            // columns 35 to 176.
            const bool inMill = x + 1 >= mill.m_X * k && x <= (mill.m_X + mill.m_Width) * k + 1 &&
                                y + 1 >= mill.m_Y * k && y <= (mill.m_Y + mill.m_Height) * k + 1;
            (inMill ? inside : outside) += differs;
        }
    }
    // Asks for a visible change and not just a stray pixel; without a lower bound a windmill that
    // never turns would pass.
    EXPECT_GT(inside, 100u);
    EXPECT_EQ(outside, 0u);
}

// The counterpart of the windmill test: both frames leave the mill at 0 ms and differ only in how
// long the meadow ran, 16 ms against 4000 ms. Changes are counted in three bands, and the middle
// one, where the mill and the dialog stand, has to stay the same to the last byte.
TEST_F(SampleScreenTest, TheMeadowMovesInTheSkyAndTheFieldOnly)
{
    // One update first, so the dialog's controls rest in the looks they keep.
    const std::vector<uint8_t> first = Frame(2730, false, 0, 1);
    const std::vector<uint8_t> later = Frame(2730, false, 0, 250);
    // The sky is the background's top 560 rows, the field its rows from 1320 down, both scaled to 540 / 1536
    // of the back buffer.
    const float k = float(kHeight) / 1536;
    // Comes to 196.9 pixels, and the field's top on the next line to 464.1. With a pixel of
    // tolerance, rows 0 to 197 count as sky, 464 to 539 as field, and 198 to 463 as the part that
    // must not change.
    const float skyBottom = 560.0f * k;
    const float fieldTop = 1320.0f * k;
    size_t sky = 0, field = 0, elsewhere = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const size_t at = (size_t(y) * kWidth + x) * 4;
            const bool differs = std::equal(&first[at], &first[at] + 4, &later[at]) == false;
            (y <= skyBottom + 1 ? sky : y + 1 >= fieldTop ? field : elsewhere) += differs;
        }
    }
    EXPECT_GT(sky, 1000u);
    EXPECT_GT(field, 1000u);
    EXPECT_EQ(elsewhere, 0u);
}

} // namespace

namespace
{

// One widget alone on a virtual screen of the fixture's size, one virtual unit a pixel, under a manual time
// system and a GUI host of that size.
class SampleWidgetGoldenTest : public SampleScreenTest
{
protected:
    // The size is used twice, for the back buffer and for the GUI host, which is what makes one
    // unit one pixel. A derived fixture that wants another scale changes the host's size
    // afterwards.
    SampleWidgetGoldenTest(uint32_t width, uint32_t height) : SampleScreenTest("en", width, height)
    {
        m_Host.m_ScreenSize = {float(width), float(height)};
    }

    // Draws the widget as the whole frame and compares the frame with the golden image.
    void ExpectDrawnAsGolden(gui::CBaseWidget& root, const char* golden)
    {
        // Reads the size from the host at the time of the call, so a host set to twice the back
        // buffer's size makes the widget appear at half scale.
        EXPECT_TRUE(DrawsAsGolden(root, m_Host.m_ScreenSize.X, m_Host.m_ScreenSize.Y, golden));
    }

    // The tests on a single widget advance this time system and not the one inherited from the
    // screen fixture.
    test::CScopedTimeSystem m_FrameTime;
    // Lasts for the whole test, as the widgets are laid out, driven and drawn in separate steps of
    // the test body.
    test::CFakeGuiHost m_Host;
};

// Wide and low, to hold the dialog with room around it for the tooltip.
constexpr uint32_t kDialogWidth = 1600;
constexpr uint32_t kDialogHeight = 560;

// The welcome dialog alone.
class SampleDialogGoldenTest : public SampleWidgetGoldenTest
{
protected:
    SampleDialogGoldenTest() : SampleWidgetGoldenTest(kDialogWidth, kDialogHeight) {}
};

// Checks both sides of the limit: after exactly 500 ms the tooltip is still hidden, and one
// millisecond later it is shown. The golden image is taken only then.
TEST_F(SampleDialogGoldenTest, TheWheatsToolTipShowsAfterHalfASecondOfRest)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const misc::CPtr<gui::CWindow> dialog = new game::CSampleDialog();
    ASSERT_TRUE(m_Gui.LoadWindow(game::CSampleDialog::LayoutId, dialog.Get()));
    // Truncated to a whole unit, which is a whole pixel here: 927 units to spare would give 463.5,
    // and the half pixel would blur the picture.
    dialog->SetPosition(std::trunc((float(kDialogWidth) - dialog->m_Size.X) / 2), 40);
    m_Host.m_TopWindow = dialog;

    const misc::CPtr<gui::CWidget> wheat = dialog->FindChild(IdString("wheat"), true);
    ASSERT_TRUE(wheat);
    // Relative to the dialog, because the moves below go straight to the dialog and bypass the
    // input manager; its place on the screen is not added.
    const core::CPoint rest{int(wheat->GetPosition().X + 64), int(wheat->GetPosition().Y + 64)};
    // Rest is timed from frame stamps, which start at 0 and only then count.
    m_FrameTime.Advance(16);
    m_FrameTime.Advance(16);
    dialog->OnMouseMove(rest, 0, false);
    dialog->OnMouseMove(rest, 0, true);
    m_FrameTime.Advance(500);
    dialog->Update();
    ASSERT_TRUE(dialog->GetToolTipLabel()->m_Flags & gui::CBaseWidget::FlagHidden) << "not before the rest";
    m_FrameTime.Advance(1);
    dialog->Update();
    // Compares all the flags with 0, so the label must be neither hidden nor marked in any other
    // way.
    ASSERT_EQ(dialog->GetToolTipLabel()->m_Flags, 0u);
    EXPECT_EQ(dialog->GetToolTipLabel()->GetText(), m_Strings->ExpandReferences("$9003"));
    dialog->Update(); // the tool-tip's plate follows its text

    ExpectDrawnAsGolden(*dialog, "gui/sample_dialog");
}

// A player's input through the input manager, the dialog its root: the check box ticked, a name typed,
// the slider dragged to its right end and OK held down, each look faded in.
TEST_F(SampleDialogGoldenTest, InputReachesEveryControlThroughTheInputManager)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    static_cast<void>(test::TestCursors());
    const misc::CPtr<gui::CWindow> dialog = new game::CSampleDialog();
    ASSERT_TRUE(m_Gui.LoadWindow(game::CSampleDialog::LayoutId, dialog.Get()));
    dialog->SetPosition(std::trunc((float(kDialogWidth) - dialog->m_Size.X) / 2), 40);
    m_Host.m_TopWindow = dialog;
    test::CFakeInputHost host;
    app::CInputManager input{host};
    input.SetRootWidget(dialog);
    // Gives the input manager one update with the dialog as its root before any message arrives.
    input.Update();
    const auto find = [&](const char* id) { return dialog->FindChild(IdString(id), true); };
    const misc::CPtr<gui::CWidget> music = find("music");
    const misc::CPtr<gui::CWidget> name = find("name");
    const misc::CPtr<gui::CWidget> volume = find("volume");
    const misc::CPtr<gui::CWidget> ok = find("ok");
    ASSERT_TRUE(music && name && volume && ok);

    // One click ticks the box; the click on the name field after it gives that field the keyboard,
    // without which the typed characters would have nowhere to go.
    Click(input, MiddleOf(*music));
    Click(input, MiddleOf(*name));
    // One message for each letter, with the character in the first parameter and a repeat count of
    // 1 in the second.
    for (const char16_t c : std::u16string_view(u"Mia"))
        input.OnWindowMessage(WM_CHAR, c, 1);
    const auto& slider = dynamic_cast<const gui::CSliderWidget&>(*volume);
    const core::CPoint thumb = MiddleOf(*slider.GetThumb());
    const core::CVector2 sliderAt = volume->GetAbsolutePosition(true);
    // One unit inside the right edge, so the pointer is still over the slider: at x = 100 with a
    // width of 480 it is 579. The height is the thumb's, which keeps the drag level.
    const core::CPoint end = {static_cast<int>(sliderAt.X + volume->m_Size.X) - 1, thumb.m_Y};
    // The pointer has to be on the thumb before the button goes down, and the move to the end has
    // to come while it is held; in any other order this is no drag.
    Send(input, WM_MOUSEMOVE, thumb);
    Send(input, WM_LBUTTONDOWN, thumb);
    Send(input, WM_MOUSEMOVE, end);
    Send(input, WM_LBUTTONUP, end);
    // Pressed without a release, so that the golden shows the button's pressed look. Releasing it
    // would count as a click and close the dialog.
    Send(input, WM_MOUSEMOVE, MiddleOf(*ok));
    Send(input, WM_LBUTTONDOWN, MiddleOf(*ok));
    // The tick's and the button's fades run their course.
    m_FrameTime.Advance(200);
    // The fades last 150 ms, so after 200 ms a single update brings each of them to its end.
    input.Update();

    EXPECT_TRUE(dynamic_cast<const gui::CCheckboxWidget&>(*music).IsChecked());
    EXPECT_EQ(dynamic_cast<const gui::CEditWidget&>(*name).GetText(), u"Mia");
    EXPECT_EQ(slider.GetValue(), 1.0f);
    EXPECT_EQ(dynamic_cast<const gui::CButtonWidget&>(*ok).GetState(), gui::CButtonWidget::StatePressed);
    EXPECT_FALSE(dialog->m_Flags & gui::CBaseWidget::FlagDetached) << "OK is still held";

    ExpectDrawnAsGolden(*dialog, "gui/sample_dialog_pressed");
}

// The right edge lies at 800, which is the edge the tooltip below has to avoid.
constexpr uint32_t kToolTipWidth = 800;
constexpr uint32_t kToolTipHeight = 300;

class SampleToolTipGoldenTest : public SampleWidgetGoldenTest
{
protected:
    SampleToolTipGoldenTest() : SampleWidgetGoldenTest(kToolTipWidth, kToolTipHeight) {}
};

// The tooltip is asked to open 40 units from the right edge, too near for it to fit on that side,
// so it has to turn over to the left.
TEST_F(SampleToolTipGoldenTest, ATipAtTheRightEdgeOpensToTheLeftMirrored)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    // A bare widget serves as the screen; it has no picture of its own, so the golden shows the
    // tooltip alone.
    const misc::CPtr<gui::CWidget> screen = new gui::CWidget();
    screen->SetSize(float(kToolTipWidth), float(kToolTipHeight));
    const misc::CPtr<game::CSimpleToolTipWidget> tip = new game::CSimpleToolTipWidget();
    tip->SetText(u"$9003");
    screen->AddChild(tip);
    tip->ShowAt(760.0f, 200.0f);
    tip->Show(true);
    // The limit is 460. A tooltip that opened to the right, or was merely pushed back a little
    // from the edge, would start beyond it.
    ASSERT_LT(tip->GetPosition().X, 760.0f - 300.0f) << "opened to the left";

    ExpectDrawnAsGolden(*screen, "game/tooltip_flipped");
}

} // namespace

namespace
{

using namespace vx::platform::win32;

// The widget samples as a dialog over a 2000 x 1300 screen drawn at half scale, driven through the input
// manager's messages and its drag recognizer on the scoped clock, one 16 ms frame after each message.
class SampleWidgetsGoldenTest : public SampleWidgetGoldenTest
{
protected:
    // In virtual units; the back buffer is half as large each way, 1000 x 650 pixels.
    static constexpr float kScreenWidth = 2000.0f;
    static constexpr float kScreenHeight = 1300.0f;

    // Passes half the size to the base for the back buffer, then gives the host the full size. The
    // two have to keep this ratio, as the mouse mapping and the message helper count on a scale of
    // one half.
    SampleWidgetsGoldenTest() : SampleWidgetGoldenTest(uint32_t(kScreenWidth) / 2, uint32_t(kScreenHeight) / 2)
    {
        m_Host.m_ScreenSize = {kScreenWidth, kScreenHeight};
        test::TestCursors(); // buttons set the pointer's look
        // The mapping from client pixels to the screen: a client area of 1000 x 650, no offset and
        // a scale of 0.5.
        m_InputHost.SetMapping(int(kScreenWidth) / 2, int(kScreenHeight) / 2, 0, 0, 0.5f, 0.5f);
        // Dragging the strip is recognized from the stream of messages, so the recognizer has to
        // be there before the first of them.
        m_Input.GetGestureRecognizers().Add(std::make_shared<gui::gestures::CDragGestureRecognizer>(), nullptr);
        // Sized before it becomes the root, and followed by one update, so that the tests start
        // with a screen that is already in use.
        m_Screen->SetSize(kScreenWidth, kScreenHeight);
        m_Input.SetRootWidget(misc::CPtr<gui::CBaseWidget>(m_Screen.Get()));
        m_Input.Update();
        g_ShadersFactory = &m_Shaders; // the render control's mask is drawn by a built-in shader
    }
    // Runs before the members and the base fixture are destroyed, so the shaders are released
    // while the graphics device still exists. The global pointer is cleared as well, since it
    // would otherwise point to a factory that is gone.
    ~SampleWidgetsGoldenTest() override
    {
        m_Shaders.ReleaseAll();
        g_ShadersFactory = nullptr;
    }

    // One step of the application: the clock and the time stamp of messages move together by 16
    // ms, then the input manager updates. If only one of them moved, speeds worked out from
    // messages would not match the animation. The name hides the inherited function that renders
    // the sample screen.
    void Frame()
    {
        m_FrameTime.Advance(16);
        m_InputHost.m_Shell.m_LastMessageTime += 16;
        m_Input.Update();
    }
    // A message at a point of the screen, in client pixels.
    void Message(uint32_t message, uint32_t wParam, const core::CVector2& at)
    {
        // Halves the screen point to get client pixels, which the manager maps back: 280 units are
        // sent as 140. An odd value loses its last unit, 281 being sent as 140 too.
        m_Input.OnWindowMessage(message, wParam, MakeLong(int(at.X / 2), int(at.Y / 2)));
        Frame();
    }
    // Takes three frames, 48 ms, as each message is followed by one. It hides the free function of
    // the same name, which sends its messages without any update.
    void Click(const core::CVector2& at)
    {
        Message(WM_MOUSEMOVE, 0, at);
        Message(WM_LBUTTONDOWN, MK_LBUTTON, at);
        Message(WM_LBUTTONUP, 0, at);
    }
    // The middle of a widget on the screen.
    static core::CVector2 Middle(const gui::CWidget& widget)
    {
        // Stays in screen units and floats; the message helper does the halving, so the result
        // must not be scaled before it is passed on.
        const core::CVector2 at = widget.GetAbsolutePosition(true);
        return {at.X + widget.GetSize().X / 2, at.Y + widget.GetSize().Y / 2};
    }

    graphics::CShadersFactory m_Shaders;
    // Declared ahead of the input manager that is built on it, so that it outlives the manager.
    test::CFakeInputHost m_InputHost;
    app::CInputManager m_Input{m_InputHost};
    misc::CPtr<gui::CWindow> m_Screen = new gui::CWindow();
};

// Leaves the samples window in a state that shows several controls at work, then draws it once.
// The steps are in a fixed order: the combo box comes last, because a later click elsewhere could
// close its open list before the picture is taken.
TEST_F(SampleWidgetsGoldenTest, APickedCropAnOpenComboTheSecondTabAndASettledStrip)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const misc::CPtr<gui::CWindow> window = new gui::CWindow();
    ASSERT_TRUE(m_Gui.LoadWindow(IdString("sample_widgets"), window.Get()));
    window->SetPosition(std::trunc((kScreenWidth - window->m_Size.X) / 2), 30);
    // Shown through the screen and not made the root itself, so input reaches it the way it
    // reaches a dialog in the game.
    m_Screen->ShowModal(window);
    const auto find = [&](const char* id) { return window->FindChild(IdString(id), true); };
    auto* const crops = dynamic_cast<gui::CListWidget*>(find("crops").Get());
    auto* const seasons = dynamic_cast<gui::CComboBoxWidget*>(find("seasons").Get());
    auto* const tabs = dynamic_cast<gui::CTabWidget*>(find("farm_tabs").Get());
    auto* const strip = dynamic_cast<gui::CDragBoxWidget*>(find("animal_strip").Get());
    ASSERT_TRUE(crops && seasons && tabs && strip);
    ASSERT_EQ(crops->GetLineCount(), 5);
    ASSERT_EQ(tabs->m_Tabs.size(), 2u);
    // Gives the newly shown window a frame before the first click is aimed at it.
    Frame();

    // The third crop.
    const core::CVector2 list = crops->GetAbsolutePosition(true);
    // Lines count from 0, so this is the third crop, the same index the selection is checked
    // against.
    const gui::CLabelWidget& potatoes = *crops->m_Lines[2];
    // A line's position is relative to the list, so the list's place on the screen is added. The
    // point lies 40 units in from the left and halfway down the line.
    Click({list.X + potatoes.GetPosition().X + 40, list.Y + potatoes.GetPosition().Y + potatoes.GetSize().Y / 2});
    EXPECT_EQ(crops->m_SelectedLine, 2);

    Click(Middle(*tabs->m_Tabs[1].m_Button));
    EXPECT_EQ(tabs->m_Selected, 1);

    // The strip dragged two icons to the left settles with its third icon at the box's start.
    const core::CVector2 box = strip->GetAbsolutePosition(true);
    const float y = box.Y + strip->GetSize().Y / 2;
    Message(WM_MOUSEMOVE, 0, {box.X + 280, y});
    Message(WM_LBUTTONDOWN, MK_LBUTTON, {box.X + 280, y});
    // Ten moves of 20 units, from 260 down to 80, 200 units in all from the press at 280. The
    // button flag goes with each move, as it does in a real drag. Multiples of 20 are exact in a
    // float, so the loop does end at 80.
    for (float x = 260; x >= 80; x -= 20)
        Message(WM_MOUSEMOVE, MK_LBUTTON, {box.X + x, y});
    // Holds the strip still for 30 frames, 480 ms, before letting go, so that the release follows
    // a rest and not a swing.
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    Message(WM_LBUTTONUP, 0, {box.X + 80, y});
    // Waits for the strip to come to rest, but for no more than 400 frames, 6400 ms. The assertion
    // after the loop tells a strip that has settled from a wait that ran out.
    for (int frame = 0; frame < 400 && strip->GetDragState() != gui::CDragBoxWidget::DragStateIdle; ++frame)
        Frame();
    ASSERT_EQ(strip->GetDragState(), gui::CDragBoxWidget::DragStateIdle);
    // Two icons of 100 units each have gone past the left edge, which puts the third at the start
    // of the box.
    EXPECT_FLOAT_EQ(strip->m_Children.at(0)->GetPosition().X, -200.0f);

    // Pressed on its field, the combo box opens its list.
    Click(Middle(*seasons->m_Label));
    // The click went to the label and not to the arrow button, so the whole field has to react to
    // it.
    EXPECT_TRUE(seasons->IsListOpen());
    EXPECT_EQ(window->GetPosition().Y, 30.0f) << "the dialog stays where it was";
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;

    // Draws the screen and not just the window, so that the open list and the dialog's place on
    // the screen are in the picture.
    ExpectDrawnAsGolden(*m_Screen, "gui/sample_widgets");
}

} // namespace
