/*
 * Drives a darkening rectangle through whole frames, setting its fade fields directly and reading
 * back either the box that was drawn or the alpha that was reached.
 */
#include "Common/UI/DarkWidget.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

class DarkWidget : public CUiFixture
{
protected:
    DarkWidget() { m_Dark->SetSize(120.0f, 80.0f); }

    vx::misc::CPtr<CDarkWidget> m_Dark = new CDarkWidget();
};

TEST_F(DarkWidget, DrawsItsRectangleInItsColourUnlessTheColourIsClear)
{
    m_Rendering.Drawn();
    Frame(*m_Dark);
    EXPECT_EQ(DrawnBox().m_Vertices, 0u);

    m_Dark->m_DarkColor = vx::core::CColor(0, 0, 0, 200);
    Frame(*m_Dark);
    const SDrawnBox box = DrawnBox();
    // The colour is packed as 0xAARRGGBB, so alpha 200 stands in the top byte as 0xC8.
    EXPECT_EQ(box.m_Color, 0xC8000000u);
    // Within the device's half-pixel shift.
    EXPECT_NEAR(box.m_Left, 0.0f, 0.5f);
    EXPECT_NEAR(box.m_Top, 0.0f, 0.5f);
    EXPECT_NEAR(box.m_Right, 120.0f, 0.5f);
    EXPECT_NEAR(box.m_Bottom, 80.0f, 0.5f);
}

TEST_F(DarkWidget, AFadeRunsToItsTargetAndAClearingFadeToNothing)
{
    m_Dark->m_FadeFinished = false;
    m_Dark->m_FadeIn = true;
    m_Dark->m_FadeTime = m_Dark->m_FadeRemaining = 400;
    m_Dark->m_TargetAlpha = 200;
    // 100 of 400 ms give 200 * 100 / 400 = 50. The next 500 ms overrun the 300 left, and alpha
    // stops at 200.
    Frame(*m_Dark, 100);
    EXPECT_EQ(m_Dark->m_DarkColor.a, 50);
    Frame(*m_Dark, 500);
    EXPECT_EQ(m_Dark->m_DarkColor.a, 200);
    EXPECT_TRUE(m_Dark->m_FadeFinished);

    m_Dark->m_FadeFinished = false;
    m_Dark->m_FadeIn = false;
    // The clearing fade counts down from the same 200: with 100 of 400 ms left, alpha is 50.
    m_Dark->m_FadeRemaining = 400;
    Frame(*m_Dark, 300);
    EXPECT_EQ(m_Dark->m_DarkColor.a, 50);
    Frame(*m_Dark, 100);
    EXPECT_EQ(m_Dark->m_DarkColor.a, 0);
}

TEST_F(DarkWidget, AFadeWithoutTimeEndsAtOnce)
{
    m_Dark->m_FadeFinished = false;
    m_Dark->m_FadeIn = true;
    m_Dark->m_TargetAlpha = 200;
    // m_FadeTime and m_FadeRemaining are left as constructed, so one 10 ms frame already reaches
    // the target.
    Frame(*m_Dark, 10);
    EXPECT_EQ(m_Dark->m_DarkColor.a, 200);
    EXPECT_TRUE(m_Dark->m_FadeFinished);
}

} // namespace
} // namespace game::test
