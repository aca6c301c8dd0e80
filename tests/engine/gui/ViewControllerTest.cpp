/*
 * Checks how the controller maps between a view and larger content, and how scale and offset are
 * fitted, clamped, zoomed, panned and moved over time. The offset is the content point at the
 * view's centre, so a content point p appears at (p - offset) * scale + half the view size, and
 * the other direction inverts that. Fitting, zooming, panning and jumping act at once, whereas
 * movement runs on PIDs that advance in Update. In a bounded controller the scale decides how far
 * the offset may go, so tests set the scale before the offset.
 */
#include "vx/gui/ViewController.h"

#include "vx/core/TimeSystem.h"
#include "vx/misc/Random.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using vx::core::CVector2;
using vx::gui::CViewController;

// FLOAT_EQ allows a few units in the last place, and neither check is fatal, so a failure on x
// still lets y be reported.
void ExpectVector(const CVector2& actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.X, x);
    EXPECT_FLOAT_EQ(actual.Y, y);
}

// A 1024 x 768 view over content twice its size, zooming and panning in scale mode.
CViewController MakeScaleMode()
{
    CViewController controller;
    controller.m_ContentSize = {2048.0f, 1536.0f};
    // Far below the fit of 1024 / 2048 = 0.5, so in a bounded controller it is the content's size
    // and not this minimum that stops zooming out.
    controller.m_MinScale = {0.1f, 0.1f};
    controller.m_MaxScale = {4.0f, 4.0f};
    controller.m_Mode = CViewController::ScaleTypeScale;
    return controller;
}

TEST(ViewController, TheDefaultFitShowsTheContentAtScaleOneFromItsCentre)
{
    CViewController controller;
    controller.FitScale();
    ExpectVector(controller.GetScale(), 1.0f, 1.0f);
    // Half of 1024 x 768, the centre of content that is as large as the view.
    ExpectVector(controller.GetOffset(), 512.0f, 384.0f);
    EXPECT_TRUE(controller.m_Changed);
}

TEST(ViewController, FitsByMode)
{
    struct Case
    {
        int32_t mode;
        float scaleX, scaleY, offsetX, offsetY;
    };
    // The view is 1024 x 768 and the content 2048 x 3072, so the ratios are 0.5 and 0.25. Fill
    // uses them separately and may distort. The work area case uses 0.5, the larger, on both axes
    // and centres at y = 800 + 400 / 2 = 1000. Scale mode starts at 1 on the content's centre.
    const Case cases[] = {
        {CViewController::ScaleTypeFill, 0.5f, 0.25f, 1024.0f, 1536.0f},
        {CViewController::ScaleTypeWorkArea, 0.5f, 0.5f, 1024.0f, 1000.0f}, // centred on the work area
        {CViewController::ScaleTypeScale, 1.0f, 1.0f, 1024.0f, 1536.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CViewController controller;
        controller.m_ContentSize = {2048.0f, 3072.0f};
        controller.m_MinScale = {0.1f, 0.1f};
        controller.m_MaxScale = {2.0f, 2.0f};
        // Left, top, width and height, in content units.
        const float workArea[] = {0.0f, 800.0f, 2048.0f, 400.0f};
        std::copy(std::begin(workArea), std::end(workArea), controller.m_WorkArea);
        controller.m_Mode = c.mode;
        controller.FitScale();
        ExpectVector(controller.GetScale(), c.scaleX, c.scaleY);
        ExpectVector(controller.GetOffset(), c.offsetX, c.offsetY);
    }
}

TEST(ViewController, TheScaleNeverShowsLessContentThanTheView)
{
    CViewController controller = MakeScaleMode();
    controller.m_MaxScale = {1.0f, 1.0f};
    // The requested 0.1 is allowed by the minimum scale, yet at 0.1 the content would cover just a
    // fifth of the view's width. ClampScale raises it to 0.5, writes it back through the argument
    // and returns true for a changed value.
    CVector2 scale{0.1f, 0.1f};
    EXPECT_TRUE(controller.ClampScale(scale));
    ExpectVector(scale, 0.5f, 0.5f);

    // A maximum below the fit swaps the bounds: the scale is held in [maximum, fit].
    controller.m_MaxScale = {0.25f, 0.25f};
    scale = {0.1f, 1.0f};
    EXPECT_TRUE(controller.ClampScale(scale));
    // The bounds are now 0.25 and 0.5, applied per axis: x rises from 0.1 to 0.25 and y falls from
    // 1 to 0.5. The 0.3 below lies between them, so it is kept and the result is false.
    ExpectVector(scale, 0.25f, 0.5f);
    scale = {0.3f, 0.3f};
    EXPECT_FALSE(controller.ClampScale(scale));
}

TEST(ViewController, AnUnboundedControllerLeavesValuesAlone)
{
    CViewController controller = MakeScaleMode();
    controller.m_Bounded = false;
    CVector2 scale{0.01f, 0.01f};
    // Both values are far outside what a bounded controller would accept: the scale is under the
    // minimum of 0.1 and the offset lies off the content.
    CVector2 offset{-500.0f, 9000.0f};
    EXPECT_FALSE(controller.ClampScale(scale));
    EXPECT_FALSE(controller.ClampOffset(offset, false));
    ExpectVector(scale, 0.01f, 0.01f);
    ExpectVector(offset, -500.0f, 9000.0f);
}

TEST(ViewController, ZoomKeepsTheContentPointUnderThePointer)
{
    // A fixed seed repeats the same 200 trials on each run, so the index printed with a failure is
    // enough to find it again.
    vx::misc::Srand(29);
    const auto random = [](float low, float high) {
        return low + (high - low) * static_cast<float>(vx::misc::Rand()) / vx::misc::RandMax;
    };
    for (int i = 0; i < 200; ++i)
    {
        CViewController controller = MakeScaleMode();
        // Clamping could move the offset after the zoom and so shift the point under the pointer;
        // without bounds the property holds exactly, apart from rounding.
        controller.m_Bounded = false;
        controller.SetScale({random(0.5f, 2.0f), random(0.5f, 2.0f)});
        controller.SetOffset({random(0.0f, 2048.0f), random(0.0f, 1536.0f)});
        const CVector2 pointer{random(0.0f, 1024.0f), random(0.0f, 768.0f)};
        const float factor = random(0.5f, 2.0f);
        // Taken before the zoom, because ScreenToView depends on the scale and offset that ZoomAt
        // changes.
        const CVector2 under = controller.ScreenToView(pointer);
        controller.ZoomAt(pointer, factor);
        const CVector2 after = controller.ViewToScreen(under);
        // Neighbouring floats near 2048 are about 0.0001 apart, so the tolerance leaves room for
        // several roundings.
        EXPECT_NEAR(after.X, pointer.X, 1e-3) << i;
        EXPECT_NEAR(after.Y, pointer.Y, 1e-3) << i;
    }
}

TEST(ViewController, ZoomAboutTheCentreKeepsTheOffset)
{
    CViewController controller = MakeScaleMode();
    controller.SetOffset({1024.0f, 768.0f});
    // The pointer is at the view's centre, the one place where the offset itself is the fixed
    // point. A factor of 1 must change nothing at all.
    controller.ZoomAt({512.0f, 384.0f}, 1.0f);
    ExpectVector(controller.GetScale(), 1.0f, 1.0f);
    ExpectVector(controller.GetOffset(), 1024.0f, 768.0f);
    controller.ZoomAt({512.0f, 384.0f}, 2.0f);
    ExpectVector(controller.GetScale(), 2.0f, 2.0f);
    ExpectVector(controller.GetOffset(), 1024.0f, 768.0f);
}

TEST(ViewController, PanMovesByViewUnitsOverTheScaleInScaleModeOnly)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        bool locked;
        float expectedX;
    };
    // A pan of 10 view units at scale 2 is 10 / 2 = 5 content units, so 1000 becomes 1005. The
    // locked and fill cases still accept SetScale and SetOffset; it is PanBy that leaves them
    // alone.
    const Case cases[] = {
        {"scale mode", CViewController::ScaleTypeScale, false, 1005.0f},
        {"locked", CViewController::ScaleTypeScale, true, 1000.0f},
        {"fill mode", CViewController::ScaleTypeFill, false, 1000.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CViewController controller = MakeScaleMode();
        controller.m_Mode = c.mode;
        controller.m_Locked = c.locked;
        controller.SetScale({2.0f, 2.0f});
        controller.SetOffset({1000.0f, 700.0f});
        controller.PanBy({10.0f, 0.0f});
        ExpectVector(controller.GetOffset(), c.expectedX, 700.0f);
    }
}

TEST(ViewController, PanStopsAtTheContentsEdges)
{
    CViewController controller = MakeScaleMode();
    controller.SetScale({2.0f, 2.0f});
    controller.SetOffset({300.0f, 700.0f});
    // Unclamped this would end at 300 - 1000 / 2 = -200. Half the view spans 512 / 2 = 256 content
    // units at scale 2, which is the smallest offset that shows nothing left of the content.
    controller.PanBy({-1000.0f, 0.0f});
    ExpectVector(controller.GetOffset(), 256.0f, 700.0f); // the left edge meets the view's
}

TEST(ViewController, JumpTakesTheClampedMinimumScale)
{
    CViewController controller = MakeScaleMode();
    controller.SetScale({3.0f, 3.0f});
    // The jump drops the zoom of 3 and asks for the minimum of 0.1, which is clamped to 0.5. The
    // offset is clamped for the new scale, so the requested point gives way to the content's
    // centre.
    controller.JumpTo({1500.0f, 200.0f});
    ExpectVector(controller.GetScale(), 0.5f, 0.5f);
    ExpectVector(controller.GetOffset(), 1024.0f, 768.0f); // the whole content shows at 0.5
}

TEST(ViewController, NonPositiveSizesAreAssertedAndChangeNothing)
{
    // One size has a zero and the other a negative number, on different axes: a single bad side is
    // enough to stop the fit before it divides.
    for (const CVector2 content : {CVector2{0.0f, 768.0f}, CVector2{1024.0f, -1.0f}})
    {
        vx::test::CLogCapture log;
        CViewController controller;
        controller.m_ContentSize = content;
        controller.FitScale();
        EXPECT_EQ(log.CountContaining("HasPositiveSizes()"), 1u);
        EXPECT_FALSE(controller.m_Changed);
        ExpectVector(controller.GetScale(), 1.0f, 1.0f);
    }
}

TEST(ViewController, TheViewMatrixMapsAsViewToScreen)
{
    CViewController controller = MakeScaleMode();
    controller.SetScale({2.0f, 0.5f});
    controller.SetOffset({100.0f, 50.0f});
    float x = 0, y = 0;
    // With different scales per axis, swapped or shared factors would show: x is (130 - 100) * 2 +
    // 512 = 572 and y is (90 - 50) * 0.5 + 384 = 404.
    controller.GetViewMatrix().TransformPoint(130.0f, 90.0f, x, y);
    const CVector2 expected = controller.ViewToScreen(CVector2{130.0f, 90.0f});
    EXPECT_FLOAT_EQ(x, expected.X);
    EXPECT_FLOAT_EQ(y, expected.Y);
    // The inverse at the view's corner: 100 - 512 / 2 = -156 and 50 - 384 / 0.5 = -718.
    EXPECT_EQ(controller.ScreenToView(vx::core::CPoint{0, 0}), (vx::core::CPoint{-156, -718}));
}

// The controller's movement on PIDs stepped through the game clock of a manual time system.
class ViewControllerMovementTest : public testing::Test
{
protected:
    ViewControllerMovementTest() { Step(20); }

    // Both calls are needed, in this order: the manual clock supplies the time, and the time
    // system takes it up for the game clock that the PIDs read.
    void Step(int64_t ms)
    {
        m_Clock.Advance(ms);
        m_Time.Advance();
    }

    std::shared_ptr<vx::misc::CPid<float>> MakePid(float setpoint, float initial)
    {
        vx::misc::CPidParams params;
        params.m_Kp = 1.0f;
        params.m_Error = 0.5f;
        return std::make_shared<vx::misc::CPid<float>>(params, setpoint, initial, m_Time.GetGameClock());
    }

    // Has to be declared before m_Time, which is constructed on it.
    vx::test::CManualClock m_Clock{0};
    vx::core::CTimeSystem m_Time{m_Clock};
};

TEST_F(ViewControllerMovementTest, TheCallbackRunsOnTheFrameTheLastPidArrives)
{
    CViewController controller = MakeScaleMode();
    controller.SetOffset({1000.0f, 700.0f});
    int calls = 0;
    controller.m_OnMoveEnd = [&calls] { ++calls; };
    controller.m_CallOnce = true;
    controller.m_Offset.m_XPid = MakePid(1200.0f, 1000.0f);
    // Starts at its setpoint, so it arrives on the first Update while x still has 200 units to go.
    // A finished PID is dropped, and the callback waits until both are gone.
    controller.m_Offset.m_YPid = MakePid(700.0f, 700.0f);

    Step(16);
    controller.Update();
    EXPECT_TRUE(controller.m_Changed);
    EXPECT_EQ(calls, 0); // y arrived at once, x is on its way
    EXPECT_TRUE(controller.m_Offset.m_XPid);
    EXPECT_FALSE(controller.m_Offset.m_YPid);

    Step(16);
    controller.Update();
    EXPECT_EQ(calls, 1);
    // The offset ends exactly on the setpoint, not merely near it.
    ExpectVector(controller.GetOffset(), 1200.0f, 700.0f);
    EXPECT_FALSE(controller.m_OnMoveEnd); // called once

    // A second movement after the callback was dropped: it finishes as before, and the count must
    // stay at 1.
    controller.m_Offset.m_XPid = MakePid(1000.0f, 1200.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        Step(16);
        controller.Update();
    }
    EXPECT_TRUE(controller.m_Offset.IsIdle());
    EXPECT_EQ(calls, 1);
}

TEST_F(ViewControllerMovementTest, ACopyMovesOnItsOwnPidsWithoutTheCallback)
{
    CViewController controller = MakeScaleMode();
    controller.m_OnMoveEnd = [] {};
    controller.m_Scale.m_XPid = MakePid(2.0f, 1.0f);
    const CViewController copy(controller);
    EXPECT_FALSE(copy.m_OnMoveEnd);
    ASSERT_TRUE(copy.m_Scale.m_XPid);
    // A PID holds the progress of a movement, so sharing one would let the copy and the original
    // drive each other. The copy gets its own with the same target, and loses the callback, which
    // belongs to the original's movement.
    EXPECT_NE(copy.m_Scale.m_XPid, controller.m_Scale.m_XPid);
    EXPECT_FLOAT_EQ(copy.m_Scale.GetTarget().m_X, 2.0f);
}

} // namespace
