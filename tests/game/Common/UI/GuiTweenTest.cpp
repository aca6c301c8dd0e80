/*
 * Tests the easing curves as plain functions, then the effects that animate a widget's scale,
 * position and alpha. The fixture's probe widget records the context's transform and colour at
 * each render, so a test adds an effect, steps frames and compares what was in force while
 * drawing. The last test works without the fixture, on a time system that lacks the group the
 * effects run on.
 */
#include "Common/UI/ActionEffect.h"
#include "Common/UI/Easing.h"
#include "Common/UI/WindowAppearEffect.h"

#include "UiFixture.h"

#include "support/LogCapture.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/ProbeWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CColor;
using vx::core::CMatrix3;
using vx::test::CProbeWidget;

struct SDrawn
{
    CMatrix3 m_Transform;
    CColor m_Color;
};

class GuiTween : public CUiFixture
{
protected:
    GuiTween()
    {
        // The values are read inside Render, because the context returns to its own state once the
        // widget has been drawn.
        m_Probe->On("Render",
                    [this](CProbeWidget&) { m_Drawn.push_back({Context().GetTransform(), Context().GetColor()}); });
    }

    vx::misc::CPtr<CProbeWidget> m_Probe = CProbeWidget::Make(nullptr, "w", 0, 0, 100);
    std::vector<SDrawn> m_Drawn;
};

TEST(GuiTweenEasing, CurvesEndOneOverTheDurationShortOfTheirValue)
{
    struct SCase
    {
        const char* m_Name;
        Easing m_Easing;
        // Progress from 0 to 1, the duration, and the expected result.
        float m_T, m_D, m_Value;
    };
    // Each value is the usual curve less 1 / duration. In quad at 0.5 over 100 gives 0.25 - 0.01 =
    // 0.24; in-out quint at 0.5 over 350 gives 175 / 350 - 1 / 350 = 174 / 350. A duration of 0
    // gives 1 whatever the progress, so nothing is divided by it.
    const SCase cases[] = {
        {"out quad at 0", EaseOutQuad, 0.0f, 350.0f, -1.0f / 350.0f},
        {"out quad at 1", EaseOutQuad, 1.0f, 350.0f, 349.0f / 350.0f},
        {"in quad at 0.5", EaseInQuad, 0.5f, 100.0f, 0.24f},
        {"out quint at 1", EaseOutQuint, 1.0f, 100.0f, 0.99f},
        {"in quint at 0.5", EaseInQuint, 0.5f, 100.0f, 0.03125f - 0.01f},
        {"in-out quint at 0.25", EaseInOutQuint, 0.25f, 100.0f, 0.015625f - 0.01f},
        {"in-out quint at 0.5", EaseInOutQuint, 0.5f, 350.0f, 174.0f / 350.0f},
        {"out quad without duration", EaseOutQuad, 0.3f, 0.0f, 1.0f},
        {"in quad without duration", EaseInQuad, 0.3f, 0.0f, 1.0f},
        {"out quint without duration", EaseOutQuint, 0.3f, 0.0f, 1.0f},
        {"in quint without duration", EaseInQuint, 0.3f, 0.0f, 1.0f},
        {"in-out quint without duration", EaseInOutQuint, 0.3f, 0.0f, 1.0f},
    };
    for (const SCase& c : cases)
        EXPECT_NEAR(c.m_Easing(c.m_T, c.m_D), c.m_Value, 1e-6f) << c.m_Name;
}

TEST(GuiTweenEasing, TheBounceTouchesOneAtTheEndOfEachArc)
{
    // Between touches the curve dips: halfway from 4/11 to 8/11 it is down to 1 - 1/4 = 0.75, and
    // at 9/11 to 1 - 1/16 = 0.9375.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {4.0f / 11.0f, 1.0f}, {6.0f / 11.0f, 0.75f}, {8.0f / 11.0f, 1.0f},
        {9.0f / 11.0f, 0.9375f}, {1.0f, 1.0f},
    };
    for (const auto& [t, value] : cases)
        EXPECT_NEAR(EaseBounceOut(t), value, 1e-5f) << t;
}

TEST_F(GuiTween, AnEffectWithoutDurationCompletesAtItsFirstUpdateOnce)
{
    int finished = 0;
    const vx::misc::CPtr<CActionEffect> effect = new CActionEffect();
    effect->m_Duration = 0.0f;
    effect->m_OnFinished = [&] { ++finished; };
    m_Probe->AddEffect(effect);
    Frame(*m_Probe);
    EXPECT_FLOAT_EQ(effect->m_Progress, 1.0f);
    EXPECT_TRUE(effect->IsFinished());
    // A further frame would raise the count to 2 if the finished effect were still attached.
    Frame(*m_Probe, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(m_Probe->m_Effects.empty());
}

TEST_F(GuiTween, AReversedAppearEffectShrinksAndFadesAboutTheCentre)
{
    m_Probe->SetSize(100.0f, 50.0f);
    const vx::misc::CPtr<CWindowAppearEffect> effect = new CWindowAppearEffect();
    // Reversed, the effect starts at full size and opacity, so the first frame must look
    // untouched.
    effect->Reverse();
    m_Probe->AddEffect(effect);
    Frame(*m_Probe);
    Frame(*m_Probe, 300);
    Frame(*m_Probe, 300);
    ASSERT_EQ(m_Drawn.size(), 3u);
    EXPECT_EQ(m_Drawn[0].m_Transform, CMatrix3());
    EXPECT_EQ(m_Drawn[0].m_Color, CColor(255, 255, 255, 255));
    // Scaling by 0.5 about the centre (50, 25) needs a shift of 50 * 0.5 = 25 and 25 * 0.5 = 12.5.
    // The alpha is 255 * 0.5 = 127.5, cut to 127.
    EXPECT_EQ(m_Drawn[1].m_Transform, CMatrix3(0.5f, 0, 0, 0, 0.5f, 0, 25.0f, 12.5f, 1));
    EXPECT_EQ(m_Drawn[1].m_Color, CColor(255, 255, 255, 127));
    // Finished in the last update: the widget draws in its own state again.
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_EQ(m_Drawn[2].m_Transform, CMatrix3());
    EXPECT_EQ(Context().GetTransform(), CMatrix3());
}

TEST_F(GuiTween, TheMoveIsAppliedAfterTheScaleAndTheDelayHoldsTheStart)
{
    const vx::misc::CPtr<CActionEffect> effect = new CActionEffect();
    effect->m_Duration = 100.0f;
    // The first frame, at 50 ms, falls within the delay and draws the start: scale 2, no move. The
    // second, at 150 ms, is 50 of 100 ms into the effect.
    effect->m_Delay = 100;
    effect->m_MoveTo = {30.0f, 40.0f};
    effect->m_ScaleFrom = 2.0f;
    m_Probe->AddEffect(effect);
    Frame(*m_Probe, 50);
    Frame(*m_Probe, 100);
    ASSERT_EQ(m_Drawn.size(), 2u);
    EXPECT_EQ(m_Drawn[0].m_Transform, CMatrix3(2.0f, 0, 0, 0, 2.0f, 0, 0, 0, 1));
    // Halfway from 2 to 1 is 1.5, and half of the move is (15, 20). Had the move come before the
    // scale, the shift would be 15 * 1.5 = 22.5.
    EXPECT_FLOAT_EQ(m_Drawn[1].m_Transform.m[0], 1.5f);
    EXPECT_FLOAT_EQ(m_Drawn[1].m_Transform.m[6], 15.0f);
    EXPECT_FLOAT_EQ(m_Drawn[1].m_Transform.m[7], 20.0f);
}

TEST_F(GuiTween, AFadeScalesOnlyTheAlphaOfATintedWidget)
{
    m_Probe->SetColor(CColor(200, 100, 50, 255));
    const std::pair<float, CColor> cases[] = {
        {1.0f, CColor(200, 100, 50, 255)},
        {0.5f, CColor(200, 100, 50, 127)},
        {0.0f, CColor(200, 100, 50, 0)},
    };
    for (const auto& [alpha, drawn] : cases)
    {
        m_Drawn.clear();
        const vx::misc::CPtr<CActionEffect> effect = new CActionEffect();
        // Equal ends hold the alpha constant, so the result does not depend on the progress.
        effect->m_AlphaFrom = effect->m_AlphaTo = alpha;
        m_Probe->AddEffect(effect);
        Frame(*m_Probe);
        ASSERT_EQ(m_Drawn.size(), 1u) << alpha;
        EXPECT_EQ(m_Drawn[0].m_Color, drawn) << alpha;
        // Ends the effect so that it does not also fade the next case.
        effect->Finish();
    }
}

TEST(GuiTweenClock, AnEffectWithoutItsTimeGroupIsLoggedAndEndsAtItsFirstUpdate)
{
    vx::test::CScopedTimeSystem time;
    vx::test::CLogCapture log;
    int finished = 0;
    const vx::misc::CPtr<CActionEffect> effect = new CActionEffect();
    effect->m_OnFinished = [&] { ++finished; };
    // Logged by the constructor already, before the effect is attached to a widget.
    EXPECT_EQ(log.CountContaining("qe_actions"), 1u);
    const vx::misc::CPtr<CProbeWidget> probe = CProbeWidget::Make(nullptr, "w");
    probe->AddEffect(effect);
    probe->Update();
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace game::test
