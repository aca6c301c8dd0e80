/*
 * Draws rows of discs through the render effects on a grey floor and compares each finished frame
 * with a stored image. Make builds an effect from attribute text, Row draws the shared disc once
 * through each effect, and EndsAs captures the frame and matches it by name. All drawing of a test
 * goes into the single frame opened by the fixture, so later rows add to earlier ones. Stored
 * images therefore depend on the positions, the disc and the floor colour as much as on the
 * effects.
 */
#include "EffectRendering.h"
#include "support/GoldenImage.h"
#include "support/ScopedEffectsRegistry.h"
#include "support/TempDir.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/effects/BlurredShadowEffect.h"
#include "vx/graphics/effects/ColorizeEffect.h"
#include "vx/graphics/effects/CompositeEffect.h"
#include "vx/graphics/effects/GaussianBlurEffect.h"
#include "vx/graphics/effects/GrayscaleEffect.h"
#include "vx/graphics/effects/OutlineEffect.h"
#include "vx/graphics/effects/RenderMaskEffect.h"
#include "vx/graphics/effects/SaturationEffect.h"
#include "vx/graphics/effects/ShadowEffect.h"

#include "platform/gfx/GlDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

constexpr uint32_t s_Width = 96;
constexpr uint32_t s_Height = 64;
constexpr core::CColor s_White(255, 255, 255, 255);

// Effects over small fixtures with transparent margins, on headless OpenGL, against goldens.
class EffectsGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Rendering.Graphics().HasDevice());
        // A grey floor, so that translucent results show.
        m_Rendering.Renderer().FillQuad({{{0, 0}, {96, 0}, {96, 64}, {0, 64}}},
                                        core::CColor(90, 90, 90, 255));
    }

    ::testing::AssertionResult EndsAs(const std::string& name)
    {
        // The capture flushes queued draws first, so everything drawn up to here is part of the
        // comparison.
        const std::vector<uint8_t> frame = m_Rendering.Capture();
        gfx::GlDevice& gl = m_Rendering.Graphics().Gl();
        return test::MatchesGolden("effects/" + name, frame, s_Width, s_Height, gl.GetGlRenderer(),
                                   gl.GetGlVersion());
    }

    // A 28 x 28 disc with a soft edge and a stripe, inside a margin of 6.
    std::shared_ptr<CTexture> Disc(const core::CColor& color)
    {
        // Used only for its allocated pixels; every one of them is written below.
        std::shared_ptr<CTexture> texture = m_Rendering.Sprite(28, 28, 0, core::CColor(0, 0, 0, 0));
        uint8_t* pixels = texture->m_Surface->GetPixels();
        for (int y = 0; y < 28; ++y)
        {
            for (int x = 0; x < 28; ++x)
            {
                // The centre lies between texels 13 and 14, which makes the disc symmetrical in an
                // even size.
                const float d = std::hypot(x - 13.5f, y - 13.5f);
                // Opaque up to a distance of 7, transparent from 8 on, and a ramp between: 7.5
                // gives 0.5, stored as 128. The outermost visible texels are 6 and 21, which
                // leaves the margin of 6.
                const float alpha = std::clamp(8.0f - d, 0.0f, 1.0f);
                // Rows 12 to 14 are not centred on 13.5, so a picture flipped from top to bottom
                // would differ. The stripe is near white, which gives colour effects a second
                // colour to act on.
                const bool stripe = y >= 12 && y < 15;
                uint8_t* p = pixels + (y * 28 + x) * 4;
                p[0] = static_cast<uint8_t>(stripe ? 240 : color.b);
                p[1] = static_cast<uint8_t>(stripe ? 240 : color.g);
                p[2] = static_cast<uint8_t>(stripe ? 240 : color.r);
                // Adding 0.5 rounds to the nearest value instead of cutting off.
                p[3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
            }
        }
        return texture;
    }

    // Each effect around one disc, the discs side by side.
    void Row(const std::vector<CRenderPipelineControl*>& effects, float y = 4)
    {
        // Meant for up to four effects: they start at x 2, 25, 48 and 71, and the last disc's
        // visible part ends at 71 + 21 = 92, inside the 96 pixels.
        CRenderer& renderer = m_Rendering.Renderer();
        float x = 2;
        for (CRenderPipelineControl* effect : effects)
        {
            core::CMatrix3 place;
            place.SetTranslation(x, y);
            renderer.SetTransform(place);
            effect->Begin(renderer);
            renderer.DrawTextureAtOrigin(m_Disc.get(), 0, s_White);
            effect->End(renderer);
            // Less than the texture width of 28, so neighbours overlap by 5 texels, but only in
            // their transparent margins. Outlines, blurs and shadows spread into the remaining
            // gap.
            x += 23;
        }
        // Later drawing in the same test starts from the identity again.
        renderer.SetTransform(core::CMatrix3());
    }

    // The effect of the element "<effect attributes/>" (or the whole element when it ends in "</effect").
    template <typename T> std::unique_ptr<T> Make(const std::string& attributes)
    {
        auto effect = std::make_unique<T>();
        // An element with children is passed as its attributes, a ">", the children and "</effect"
        // without the last bracket, which is added here. Plain attributes are closed with "/>"
        // instead.
        const bool open = attributes.ends_with("</effect");
        effect->LoadSettings(test::CEffectSettings("<effect " + attributes + (open ? ">" : "/>")).Group());
        return effect;
    }

    test::CEffectRendering m_Rendering{gfx::Backend::Headless, s_Width, s_Height};
    // Must stay below m_Rendering: members are initialised in order of declaration, and Disc
    // creates its texture through it.
    std::shared_ptr<CTexture> m_Disc = Disc(core::CColor(230, 120, 30, 255));
};

// The second row goes from full grey over unchanged to strongest colour, next to a plain control
// for comparison. The effect without attributes in the first row uses the default of -0.5, between
// the first two of these.
TEST_F(EffectsGoldenTest, ColourEffects)
{
    auto silhouette = Make<CColorizeEffect>(R"(blend_color="#255 0 0 0")");
    auto grey = Make<CGrayscaleEffect>("");
    auto tinted = Make<CGrayscaleEffect>(R"(blend_color="#255 255 200 120")");
    auto muted = Make<CSaturationEffect>("");
    Row({silhouette.get(), grey.get(), tinted.get(), muted.get()});
    auto none = Make<CSaturationEffect>(R"(saturation="-1")");
    auto same = Make<CSaturationEffect>(R"(saturation="0")");
    auto vivid = Make<CSaturationEffect>(R"(saturation="1")");
    CRenderPipelineControl plain;
    Row({none.get(), same.get(), vivid.get(), &plain}, 34);
    EXPECT_TRUE(EndsAs("colour_effects"));
}

TEST_F(EffectsGoldenTest, OutlinesAndBlurs)
{
    auto solid = Make<COutlineEffect>(R"(radius="2" outline_color="#255 255 255 0")");
    auto gradient =
        Make<COutlineEffect>(R"(radius="3" outline_mode="gradient" outline_color="#255 0 255 255")");
    // The two blurs share spread and size and differ just in mode, so the image shows what the
    // mode alone changes.
    auto onStart = Make<CGaussianBlurEffect>(R"(k="1.5" size="7")");
    auto onStop = Make<CGaussianBlurEffect>(R"(mode="on-stop" k="1.5" size="7")");
    Row({solid.get(), gradient.get(), onStart.get(), onStop.get()});
    EXPECT_TRUE(EndsAs("outlines_and_blurs"));
}

TEST_F(EffectsGoldenTest, Shadows)
{
    auto plain = Make<CShadowEffect>("");
    auto moved =
        Make<CShadowEffect>(R"(offset="4 3" refpoint="14 14" scale="0.8 0.8" blend_color="#200 0 0 80")");
    // The blur is a child element, so the text uses the open form that Make completes.
    auto blurred = Make<CBlurredShadowEffect>(
        R"(offset="3 3" scale="1 1"><blur mode="once" k="1.2" size="5"/></effect)");
    // Only one frame is drawn here, so this shows the snapshot in the frame in which it is first
    // used.
    auto snapshot = Make<CShadowEffect>(R"(mode="snapshot" offset="3 3" scale="1 1")");
    Row({plain.get(), moved.get(), blurred.get(), snapshot.get()});
    EXPECT_TRUE(EndsAs("shadows"));
}

// The child listed first works directly on the disc and the next one on its result. With grey
// first, the shadow is added to a grey disc; with the shadow first, disc and shadow are turned
// grey together.
TEST_F(EffectsGoldenTest, CompositesChainTheirChildrenFirstInnermost)
{
    test::CTempDir dir;
    const auto path = dir.Path() / "render_effects.xml";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the registry is given its path.
    std::ofstream(path)
        << R"(<?xml version="1.0" encoding="UTF-8"?><RenderEffects>)"
           R"(<effect id="grey" class="grayscale"/>)"
           R"(<effect id="drop" class="shadow" offset="4 4" scale="1 1"/>)"
           R"(<effect id="grey_shadow" class="shadow" offset="4 4" scale="1 1" blend_color="#255 160 160 160"/>)"
           R"(<effect id="grey_then_shadow" class="composite"><effect id="grey"/><effect id="drop"/></effect>)"
           R"(<effect id="shadow_then_grey" class="composite"><effect id="grey_shadow"/><effect id="grey"/></effect>)"
           R"(</RenderEffects>)";
    test::CScopedEffectsRegistry registry(path.u16string());
    // Both effects are declared after the registry and so are destroyed before it.
    const auto first = CreateRenderEffect(registry.Registry(), IdString("grey_then_shadow"));
    const auto second = CreateRenderEffect(registry.Registry(), IdString("shadow_then_grey"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Row({first.get(), second.get()});
    EXPECT_TRUE(EndsAs("composites"));
}

TEST_F(EffectsGoldenTest, MaskStillAndMoved)
{
    // A mask of diagonal bands, 16 texels wide.
    std::shared_ptr<CTexture> mask = m_Rendering.Sprite(16, 16, 0, s_White);
    uint8_t* pixels = mask->m_Surface->GetPixels();
    // Texels with x + y from 0 to 3 are opaque, 4 to 7 transparent, 8 to 11 opaque again. Diagonal
    // bands make a shift in either direction visible.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[(y * 16 + x) * 4 + 3] = ((x + y) / 4) % 2 == 0 ? 255 : 0;
    CRenderMaskEffect still(mask.get());
    CRenderMaskEffect moved(mask.get());
    // A plain control draws the whole disc beside the masked one, as a reference.
    CRenderPipelineControl unmasked;
    Row({&still, &unmasked});
    CRenderer& renderer = m_Rendering.Renderer();
    core::CMatrix3 place;
    place.SetTranslation(55, 20);
    core::CMatrix3 turn;
    turn.SetRotation(0.4f);
    // Row can only translate, so this disc is drawn by hand. The turn comes first in the product
    // and is applied first, about the texture's top-left corner, before the move to (55, 20). The
    // mask should turn with the disc.
    renderer.SetTransform(turn * place);
    moved.Begin(renderer);
    renderer.DrawTextureAtOrigin(m_Disc.get(), 0, s_White);
    moved.End(renderer);
    EXPECT_TRUE(EndsAs("masks"));
}

} // namespace
} // namespace vx::graphics
