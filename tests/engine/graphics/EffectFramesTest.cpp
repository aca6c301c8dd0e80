/*
 * Draws whole frames through render effects and compares them byte for byte with frames that reach
 * the same picture another way, so no stored images are needed. Each comparison goes through
 * Frame, which starts a new frame, runs a drawing and reads back the pixels. Effects wrap their
 * content between Begin and End, and an effect object used in several frames keeps its state
 * between them, which the snapshot tests depend on. Most tests also compare with a plain drawing,
 * to prove that the effect or the content was visible at all.
 */
#include "EffectRendering.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/CompositeEffect.h"
#include "vx/graphics/effects/OutlineEffect.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/graphics/effects/ShadowEffect.h"

#include <gtest/gtest.h>

#include <functional>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

constexpr core::CColor s_White(255, 255, 255, 255);

core::CMatrix3 Translation(float x, float y)
{
    core::CMatrix3 m;
    m.SetTranslation(x, y);
    return m;
}

// Whole frames on headless OpenGL compared with frames drawn another way.
class EffectFramesTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test draws without a
    // device.
    void SetUp() override { ASSERT_TRUE(m_Rendering.Graphics().HasDevice()); }

    CRenderer& Renderer() { return m_Rendering.Renderer(); }

    // The frame a drawing gives, starting from a fresh black frame.
    std::vector<uint8_t> Frame(const std::function<void()>& draw)
    {
        // Ending the previous frame first keeps its pixels out of this one; the capture is then
        // taken while the new frame is still open.
        EXPECT_TRUE(m_Rendering.NextFrame());
        draw();
        return m_Rendering.Capture();
    }

    void Draw(const CTexture& texture, float x, float y, const core::CColor& color = s_White)
    {
        // Push and pop confine the placement to this one draw, so a pass around it finds its
        // transform unchanged at End.
        Renderer().PushTransform();
        Renderer().SetTransform(Translation(x, y));
        Renderer().DrawTextureAtOrigin(&texture, 0, color);
        Renderer().PopTransform();
    }

    test::CEffectRendering m_Rendering{gfx::Backend::Headless, 96, 64};
    std::shared_ptr<CTexture> m_Small = m_Rendering.Sprite(16, 16, 6, core::CColor(200, 60, 20, 255));
    std::shared_ptr<CTexture> m_Large = m_Rendering.Sprite(32, 32, 6, core::CColor(20, 160, 220, 255));
};

TEST_F(EffectFramesTest, OnStopDrawsWhatADirectDrawDraws)
{
    CRenderPipelineControl onStop(CRenderPipelineControl::ModeOnStop);
    const auto direct = Frame([&] { Draw(*m_Large, 10, 8); });
    const auto captured = Frame(
        [&]
        {
            onStop.Begin(Renderer());
            Draw(*m_Large, 10, 8);
            onStop.End(Renderer());
        });
    EXPECT_EQ(captured, direct);
    // Guards against two equal but empty frames.
    EXPECT_NE(direct, Frame([] {}));
}

// Any value that depends on the texture size and is set just once for a pass would spoil one of
// the two sprites when they share it.
TEST_F(EffectFramesTest, TwoTextureSizesInOneOutlinePassDrawAsEachAlone)
{
    COutlineEffect outline;
    outline.LoadSettings(
        test::CEffectSettings(R"(<effect radius="2" outline_color="#255 255 255 0"/>)").Group());
    const auto pass = [&](const std::function<void()>& content)
    {
        outline.Begin(Renderer());
        content();
        outline.End(Renderer());
    };
    const auto apart = Frame(
        [&]
        {
            // The small sprite covers x 4 to 19 and the large one 40 to 71, so outlines of radius
            // 2 cannot touch and the order of the passes does not matter.
            pass([&] { Draw(*m_Small, 4, 4); });
            pass([&] { Draw(*m_Large, 40, 10); });
        });
    const auto together = Frame([&] { pass([&] { Draw(*m_Small, 4, 4), Draw(*m_Large, 40, 10); }); });
    EXPECT_EQ(together, apart);
    EXPECT_NE(apart, Frame([&] { Draw(*m_Small, 4, 4), Draw(*m_Large, 40, 10); }));
}

TEST_F(EffectFramesTest, ARelativeSnapshotFollowsItsMovedContent)
{
    CRenderPipelineControl snapshot;
    snapshot.LoadSettings(test::CEffectSettings(R"(<effect mode="snapshot" relative="true"/>)").Group());
    const auto at = [&](float x, float y)
    {
        Renderer().SetTransform(Translation(x, y));
        snapshot.Begin(Renderer());
        Draw(*m_Small, 0, 0);
        snapshot.End(Renderer());
    };
    // Run only for its effect on the snapshot: the content is first drawn at (10, 10), and the
    // returned pixels are dropped.
    Frame([&] { at(10, 10); });
    // The same object at another place. A snapshot tied to the screen would still show the sprite
    // at (10, 10).
    const auto moved = Frame([&] { at(30, 20); });
    ASSERT_TRUE(snapshot.IsCaptured());
    EXPECT_EQ(moved, Frame([&] { Draw(*m_Small, 30, 20); }));
}

TEST_F(EffectFramesTest, NothingDrawnInsideAPassLeavesTheFrameUnchanged)
{
    const auto background = [&] { Draw(*m_Large, 20, 10); };
    const auto before = Frame(background);
    for (const char* mode : {"on-start", "on-stop", "once", "snapshot"})
    {
        SCOPED_TRACE(mode);
        // A new control for each mode, so no captured state passes from one mode to the next.
        CRenderPipelineControl control;
        control.LoadSettings(test::CEffectSettings(std::string("<effect mode=\"") + mode + "\"/>").Group());
        // Two frames, because modes that keep a capture can take another path once the first frame
        // is done.
        for (int frame = 0; frame < 2; ++frame)
        {
            const auto after = Frame(
                [&]
                {
                    background();
                    control.Begin(Renderer());
                    control.End(Renderer());
                });
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(EffectFramesTest, ASnapshotShadowLinesUpWithItsContentOnAScaledScreen)
{
    // The factors are 96 / 128 = 0.75 and 64 / 85 = 0.753, and the smaller one gives K. A scale
    // other than 1 exposes any mix-up of source units and pixels.
    Renderer().SetSourceSize(128, 85); // K 0.75
    CShadowEffect onStop;
    CShadowEffect snapshot;
    snapshot.SetMode(CRenderPipelineControl::ModeSnapshot);
    const auto through = [&](CShadowEffect& shadow)
    {
        return Frame(
            [&]
            {
                shadow.Begin(Renderer());
                Draw(*m_Large, 20, 12);
                shadow.End(Renderer());
            });
    };
    const auto expected = through(onStop);
    // The first frame gives the snapshot its chance to be captured; the next line compares the
    // second frame, drawn by the same object.
    through(snapshot);
    EXPECT_EQ(through(snapshot), expected);
    // Without a visible shadow the comparison above would prove nothing.
    EXPECT_NE(expected, Frame([&] { Draw(*m_Large, 20, 12); }));
}

} // namespace
} // namespace vx::graphics
