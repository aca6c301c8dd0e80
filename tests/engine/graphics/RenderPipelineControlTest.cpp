/*
 * Runs effect passes on a recording device and checks the context state, the draws and the render
 * targets that result. A pass is Begin, the content, then End: in on-start mode it changes the
 * context around the content, while the capturing modes send the content to a target and draw that
 * target to the screen. Draws are compared as lists of vertex counts, 6 for one textured quad, and
 * reading the list also empties it, so tests read it once before the part they measure.
 */
#include "vx/graphics/effects/RenderPipelineControl.h"

#include "EffectRendering.h"
#include "support/LogCapture.h"
#include "vx/core/Settings.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/GrayscaleEffect.h"

#include "platform/gfx/RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

constexpr core::CColor s_White(255, 255, 255, 255);
constexpr const char* s_NoTarget = "Render effect has no render target";

using test::CEffectSettings;

class RenderPipelineControlTest : public ::testing::Test
{
protected:
    CRenderer& Renderer() { return m_Rendering.Renderer(); }
    CRenderContext& Context() { return Renderer().m_Context; }

    void DrawSprite() { Renderer().DrawTextureAtOrigin(m_Sprite.get(), 0, s_White); }
    // One complete pass with the sprite as its content.
    void Pass(CRenderPipelineControl& control)
    {
        control.Begin(Renderer());
        DrawSprite();
        control.End(Renderer());
    }

    // Recovery may take several frames, so up to four are tried and the loop stops at the first
    // that succeeds. A failed assertion here ends only this helper, not the test that called it.
    void LoseAndRecoverTheDevice()
    {
        m_Rendering.Graphics().Device().SimulateLoss(1);
        bool recovered = false;
        for (int frame = 0; frame < 4 && !recovered; ++frame)
            recovered = m_Rendering.NextFrame();
        ASSERT_TRUE(recovered);
    }

    // Targets of effects that still live, or that leaked.
    size_t LooseRenderTargets()
    {
        // Only render targets are counted, so other loose surfaces do not disturb the zero that
        // the tests expect.
        const std::vector<CSurface*>& loose = m_Rendering.Factory().GetLooseSurfaces();
        return size_t(
            std::count_if(loose.begin(), loose.end(), [](const CSurface* s) { return s->IsRenderTarget(); }));
    }

    // Must come before the sprite, whose initialiser uses it. Destruction runs the other way, so
    // the sprite is let go first.
    test::CEffectRendering m_Rendering{gfx::Backend::Recording, 96, 64};
    std::shared_ptr<CTexture> m_Sprite = m_Rendering.Sprite(16, 16, 2, core::CColor(200, 0, 0, 255));
};

TEST_F(RenderPipelineControlTest, OnStartAppliesTheKeysAroundTheContent)
{
    // The expected matrix for the case with an offset and a scale: the offset applies first, as in
    // the XML. The scale there has no ky, which counts as 0, and the unknown element between the
    // two is skipped.
    core::CMatrix3 offsetThenFlatScale;
    {
        core::CMatrix3 move;
        move.SetTranslation(10, 5);
        core::CMatrix3 scale;
        scale.SetScale(2, 0);
        offsetThenFlatScale = move * scale;
    }
    struct Case
    {
        const char* attributes;
        const char* children;
        std::function<void(const CRenderContext&)> check;
    } const cases[] = {
        {R"(color="#128 10 20 30")", "",
         [](const CRenderContext& c) { EXPECT_EQ(c.GetColor(), core::CColor(10, 20, 30, 128)); }},
        {R"(blendmode="additive")", "",
         [](const CRenderContext& c)
         {
             EXPECT_EQ(c.GetBlendMode(), BlendAdditive);
             EXPECT_EQ(c.GetAlphaBlendMode(), AlphaBlendAdditive);
         }},
        {R"(blendmode="Additive" blendmode_alpha="none")", "",
         [](const CRenderContext& c)
         {
             EXPECT_EQ(c.GetBlendMode(), BlendNormal);
             EXPECT_EQ(c.GetAlphaBlendMode(), AlphaBlendNone);
         }},
        {R"(clipping="0 0 50 0 50")", "", [](const CRenderContext& c) { EXPECT_TRUE(c.HasClip()); }},
        {"", R"(<transformations><offset dx="10" dy="5"/><other/><scale kx="2"/></transformations>)",
         [&](const CRenderContext& c) { EXPECT_EQ(c.GetTransform(), offsetThenFlatScale); }},
        {"", R"(<transformations><offset dx="ten" dy="5"/><offset dx="3"/></transformations>)",
         [](const CRenderContext& c)
         {
             // "ten" is not a number, so the whole first offset is dropped, including its valid dy
             // of 5. The second has no dy, which counts as 0.
             core::CMatrix3 expected;
             expected.SetTranslation(3, 0);
             EXPECT_EQ(c.GetTransform(), expected);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        const CEffectSettings settings(std::string("<effect ") + c.attributes + ">" + c.children +
                                       "</effect>");
        CRenderPipelineControl control;
        control.LoadSettings(settings.Group());
        // The state is checked between Begin and End, where the settings are in force. End must
        // then put the context back, since the cases share one renderer and a leftover colour or
        // clip would carry over into the next.
        control.Begin(Renderer());
        c.check(Context());
        control.End(Renderer());
        EXPECT_EQ(Context().GetColor(), s_White);
        EXPECT_FALSE(Context().HasClip());
    }
}

TEST_F(RenderPipelineControlTest, ModeValuesAreExactAndNoneAppliesNothing)
{
    // An unknown, differently capitalised or empty value falls back to on-start, which is 1.
    const std::pair<const char*, int32_t> modes[] = {
        {"none", 0}, {"on-start", 1}, {"on-stop", 2}, {"once", 3}, {"snapshot", 4}, {"Once", 1}, {"", 1}};
    for (const auto& [value, mode] : modes)
    {
        CRenderPipelineControl control;
        control.LoadSettings(CEffectSettings(std::string("<effect mode=\"") + value + "\"/>").Group());
        EXPECT_EQ(control.GetMode(), mode) << value;
    }
    // Mode none still opens a pass, but the colour from the settings must not reach the context.
    CRenderPipelineControl none;
    none.LoadSettings(CEffectSettings(R"(<effect mode="none" color="#0 0 0 0" savestate="false"/>)").Group());
    none.Begin(Renderer());
    EXPECT_TRUE(none.IsInPass());
    EXPECT_EQ(Context().GetColor(), s_White);
    none.End(Renderer());
}

TEST_F(RenderPipelineControlTest, SettersAndSettingsAreIgnoredInAPass)
{
    CRenderPipelineControl control;
    control.Begin(Renderer());
    control.SetMode(CRenderPipelineControl::ModeOnStop);
    control.LoadSettings(CEffectSettings(R"(<effect color="#255 1 2 3"/>)").Group());
    control.End(Renderer());
    EXPECT_EQ(control.GetMode(), CRenderPipelineControl::ModeOnStart);
    // A second pass shows that the settings given during the first were dropped and not put off
    // until its end.
    control.Begin(Renderer());
    EXPECT_EQ(Context().GetColor(), s_White);
    control.End(Renderer());
}

// The scale is the smaller of 150 / 200 = 0.75 and 100 / 100 = 1. The target becomes 100 * 0.75 =
// 75 wide, and 50 * 0.75 = 37.5 is rounded up to 38 high.
TEST_F(RenderPipelineControlTest, AnAdjustedTargetSizeIsScaledByTheScreenAndRoundedUp)
{
    Renderer().m_Width = 150;
    Renderer().m_Height = 100;
    Renderer().SetSourceSize(200, 100); // K 0.75
    CRenderPipelineControl control;
    control.LoadSettings(CEffectSettings(R"(<effect mode="on-stop" rtsize="100 50"/>)").Group());
    ASSERT_NE(control.GetRenderTarget(), nullptr);
    EXPECT_EQ(control.GetRenderTarget()->m_Surface->GetWidth(), 75);
    EXPECT_EQ(control.GetRenderTarget()->m_Surface->GetHeight(), 38);
}

// Stands apart from the fixture because each size needs a fresh rendering, created with 2048 as
// its last argument, which both 70000 and 3000 exceed. Without a target the sprite goes straight
// to the back buffer in one draw per frame. The message must appear once over both frames, not
// once per frame.
TEST(RenderPipelineControlTargetTest, AnUnusableTargetDrawsTheContentDirectlyWithOneLine)
{
    for (const char* size : {"0 0", "-1 -1", "70000 10", "3000 10"})
    {
        SCOPED_TRACE(size);
        test::CEffectRendering rendering(gfx::Backend::Recording, 96, 64, 2048);
        const std::shared_ptr<CTexture> sprite = rendering.Sprite(16, 16, 2, core::CColor(0, 200, 0, 255));
        test::CLogCapture log;
        CRenderPipelineControl control;
        control.LoadSettings(
            CEffectSettings(std::string(R"(<effect mode="snapshot" adjust_rtsize="false" rtsize=")") + size +
                            "\"/>")
                .Group());
        EXPECT_EQ(control.GetRenderTarget(), nullptr);
        rendering.Draws();
        for (int frame = 0; frame < 2; ++frame)
        {
            control.Begin(rendering.Renderer());
            rendering.Renderer().DrawTextureAtOrigin(sprite.get(), 0, s_White);
            control.End(rendering.Renderer());
            EXPECT_EQ(rendering.Draws(), std::vector<size_t>{6});
            EXPECT_EQ(rendering.Graphics().Device().GetCurrentRenderTarget(),
                      rendering.Graphics().Device().GetBackBufferSurface());
            rendering.NextFrame();
        }
        EXPECT_EQ(log.CountContaining(s_NoTarget), 1u);
    }
}

// With a width of 0 no target can be made in the constructor, so the first pass has to make it
// from the size the renderer has by then. The log capture starts just before that pass.
TEST_F(RenderPipelineControlTest, AnEffectMadeBeforeTheRendererHadASizeCapturesFromItsFirstFrame)
{
    Renderer().m_Width = 0;
    CRenderPipelineControl control(CRenderPipelineControl::ModeOnStop);
    EXPECT_EQ(control.GetRenderTarget(), nullptr);
    Renderer().m_Width = 96;
    test::CLogCapture log;
    Pass(control);
    ASSERT_NE(control.GetRenderTarget(), nullptr);
    EXPECT_EQ(control.GetRenderTarget()->m_Surface->GetWidth(), 96);
    EXPECT_EQ(log.CountContaining(s_NoTarget), 0u);
}

TEST_F(RenderPipelineControlTest, OnceDrawsTheContentInTheFirstFrameOnlyAndNestedControlsStayInactive)
{
    CRenderPipelineControl once(CRenderPipelineControl::ModeOnce);
    CRenderPipelineControl nested;
    m_Rendering.Draws();
    // From the second frame on the captured picture replaces the content, so the sprite's own draw
    // is absent from the list. The nested control opens no pass then, and its End must cope with
    // that.
    for (int frame = 0; frame < 3; ++frame)
    {
        once.Begin(Renderer());
        nested.Begin(Renderer());
        EXPECT_EQ(nested.IsInPass(), frame == 0);
        DrawSprite();
        nested.End(Renderer());
        once.End(Renderer());
        // Frame 1: the content into the target, the target into the second target, that to the screen.
        const std::vector<size_t> expected =
            frame == 0 ? std::vector<size_t>{6, 6, 6} : std::vector<size_t>{6};
        EXPECT_EQ(m_Rendering.Draws(), expected) << frame;
        EXPECT_TRUE(once.IsCaptured());
        ASSERT_TRUE(m_Rendering.NextFrame());
    }
}

// A loss destroys the captured picture, so the next pass must draw the content into the target and
// the target to the screen, which makes two draws. The pass after that reuses the picture and
// needs only one.
TEST_F(RenderPipelineControlTest, ASnapshotCapturesAgainAfterADeviceLoss)
{
    CRenderPipelineControl snapshot(CRenderPipelineControl::ModeSnapshot);
    Pass(snapshot);
    ASSERT_TRUE(snapshot.IsCaptured());
    // The snapshot's target was the last texture sampled: the reset must still succeed.
    LoseAndRecoverTheDevice();
    m_Rendering.Draws();
    Pass(snapshot);
    EXPECT_EQ(m_Rendering.Draws(), (std::vector<size_t>{6, 6}));
    Pass(snapshot);
    EXPECT_EQ(m_Rendering.Draws(), std::vector<size_t>{6});
}

// The control is destroyed before the next frame begins, and one factory update must be enough to
// free its target. The second half repeats this after a device loss. There the temporary control
// lives just until the end of the statement with its pass.
TEST_F(RenderPipelineControlTest, AnEffectDestroyedWithinItsFrameLeavesNoTargetBehind)
{
    {
        CRenderPipelineControl onStop(CRenderPipelineControl::ModeOnStop);
        Pass(onStop);
    }
    m_Rendering.Factory().Update();
    EXPECT_EQ(LooseRenderTargets(), 0u);
    LoseAndRecoverTheDevice();
    Pass(*std::make_unique<CRenderPipelineControl>(CRenderPipelineControl::ModeOnce));
    m_Rendering.Factory().Update();
    EXPECT_EQ(LooseRenderTargets(), 0u);
}

// End has to accept a Begin that opened nothing. The scene flag is set back only after both calls,
// so that End runs outside a scene too.
TEST_F(RenderPipelineControlTest, BeginOutsideASceneOpensNoPass)
{
    CRenderPipelineControl control(CRenderPipelineControl::ModeOnStop);
    Renderer().GetBatcher().SetInScene(false);
    control.Begin(Renderer());
    EXPECT_FALSE(control.IsInPass());
    control.End(Renderer());
    Renderer().GetBatcher().SetInScene(true);
}

// The shader keeps the constants uploaded last, so each effect must upload again after the other
// has used it. Running the same effect twice in a row needs no second upload. Releasing the
// shaders loses the constants, so the same effect then has to upload once more.
TEST_F(RenderPipelineControlTest, TwoEffectsSharingAShaderUploadAlternatelyAndAStillFrameUploadsNothing)
{
    CGrayscaleEffect first;
    CGrayscaleEffect second;
    first.LoadSettings(CEffectSettings(R"(<effect blend_color="#255 255 0 0"/>)").Group());
    second.LoadSettings(CEffectSettings(R"(<effect blend_color="#255 0 0 255"/>)").Group());
    ASSERT_EQ(first.GetEffectShader(), second.GetEffectShader());
    const CShader& shader = *first.GetEffectShader();

    const auto uploads = [&](CRenderPipelineControl& effect)
    {
        // The version rises with each upload, so the difference across a pass is the number of
        // uploads in it.
        const uint32_t before = shader.m_ConstantsVersion;
        effect.Begin(Renderer());
        effect.End(Renderer());
        return shader.m_ConstantsVersion - before;
    };
    EXPECT_EQ(uploads(first), 1u);
    EXPECT_EQ(uploads(second), 1u);
    EXPECT_EQ(uploads(first), 1u);
    EXPECT_EQ(uploads(first), 0u);
    m_Rendering.Shaders().ReleaseShaders(true);
    EXPECT_EQ(uploads(first), 1u);
}

} // namespace
} // namespace vx::graphics
