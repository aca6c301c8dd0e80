/*
 * Drives a label that counts between two numbers, with a clock moved by hand. The running label
 * asks its callback for a text as time passes and puts it on the label, while the callback works
 * out the number and tells when the end is reached. The callback is also tested alone, for its
 * rounding.
 */
#include "Common/UI/IntegerRunningLabelCallback.h"
#include "Common/UI/RunningLabel.h"

#include "UiFixture.h"

#include "support/LogCapture.h"
#include "support/ScopedTimeSystem.h"

#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::test
{
namespace
{

class RunningLabel : public testing::Test
{
protected:
    RunningLabel() { SkipClockStart(m_Time); }

    // Takes a time since the start, not a step, and advances by the difference; the times given
    // must therefore not decrease.
    void At(int64_t ms)
    {
        m_Time.Advance(ms - m_Now);
        m_Now = ms;
        m_Running.Update();
    }

    vx::test::CScopedTimeSystem m_Time;
    int64_t m_Now = 0;
    vx::misc::CPtr<vx::gui::CLabelWidget> m_Label = new vx::gui::CLabelWidget();
    CRunningLabel m_Running;
};

TEST_F(RunningLabel, CountsDownInStepsOfFiftyMillisecondsThenShowsTheEnd)
{
    m_Label->SetText(u"start");
    m_Running.Start(m_Label.Get(), std::make_unique<CIntegerRunningLabelCallback>(1000.0f, 0.0f, 2000));
    // The number falls by 0.5 per millisecond. At 10 it is 1000 - 5 = 995, and 50 is too soon for
    // another step. At 61 the change of 30.5 is cut to 30, giving 970. At 2000 only 1 ms has
    // passed since the last step, so "1" stays; past the duration the end shows without waiting
    // for a step.
    const std::pair<int64_t, const char16_t*> steps[] = {
        {0, u"start"}, {10, u"995"}, {50, u"995"}, {61, u"970"}, {1999, u"1"}, {2000, u"1"}, {2001, u"0"},
        {5000, u"0"},
    };
    for (const auto& [ms, text] : steps)
    {
        At(ms);
        EXPECT_EQ(m_Label->GetText(), text) << ms;
    }
}

TEST_F(RunningLabel, WithoutCallbackItIsReportedAndLeavesTheLabelAlone)
{
    vx::test::CLogCapture log;
    m_Label->SetText(u"kept");
    m_Running.Start(m_Label.Get(), nullptr);
    EXPECT_EQ(log.CountAssertions("_callback"), 1u);
    // The update after the refused start must cope with having no callback.
    At(100);
    EXPECT_EQ(m_Label->GetText(), u"kept");
}

TEST(IntegerRunningLabelCallback, TruncatesTowardZero)
{
    CIntegerRunningLabelCallback callback(-10.0f, 10.0f, 100);
    std::u16string text;
    // The change is truncated, not the result: 20 x 33 / 100 = 6.6 becomes 6, and -10 + 6 = -4,
    // where cutting -3.4 would give -3. The return value turns true once the duration is reached.
    EXPECT_FALSE(callback.GetText(text, 33));
    EXPECT_EQ(text, u"-4");
    EXPECT_TRUE(callback.GetText(text, 100));
    EXPECT_EQ(text, u"10");
    EXPECT_FLOAT_EQ(callback.GetRate(), 0.2f);
}

} // namespace
} // namespace game::test
