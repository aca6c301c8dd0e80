/*
 * Loads small effect files into a registry and checks which ids it keeps, which class an id
 * creates and what is logged when something cannot be made. A test writes its XML through the
 * fixture, builds a registry from the returned path and then creates effects by id. Single effects
 * come from the registry itself, while the composite tests go through CreateRenderEffect, which
 * also builds the children.
 */
#include "vx/graphics/effects/RenderEffectsRegistry.h"

#include "EffectRendering.h"
#include "support/LogCapture.h"
#include "support/ScopedEffectsRegistry.h"
#include "support/TempDir.h"
#include "vx/graphics/effects/BlurredShadowEffect.h"
#include "vx/graphics/effects/ColorizeEffect.h"
#include "vx/graphics/effects/CompositeEffect.h"
#include "vx/graphics/effects/GrayscaleEffect.h"
#include "vx/graphics/effects/OutlineEffect.h"
#include "vx/graphics/effects/RenderMaskEffect.h"
#include "vx/graphics/effects/SaturationEffect.h"

#include "platform/gfx/RecordingDevice.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::graphics
{
namespace
{
namespace gfx = platform::gfx;

// The log capture is declared last, so it starts after the rendering is set up and holds only what
// follows.
class RenderEffectsRegistryTest : public ::testing::Test
{
protected:
    // Puts the XML declaration before the body and returns the path in the form the registry
    // takes. The temporary stream closes at the end of its statement, so the file is complete
    // before a registry reads it. A second call in the same test overwrites the first file.
    std::u16string Write(const std::string& body)
    {
        const auto path = m_Dir.Path() / "render_effects.xml";
        std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << body;
        return path.u16string();
    }

    test::CEffectRendering m_Rendering{gfx::Backend::Recording};
    test::CTempDir m_Dir;
    test::CLogCapture m_Log;
};

TEST_F(RenderEffectsRegistryTest, GroupsOnlyOrganiseAndALaterIdWins)
{
    test::CScopedEffectsRegistry scoped(Write(R"(<RenderEffects>
        <effect id="glow" class="colorize"/>
        <group><group><group><effect id="deep" class="outline" radius="4"/></group></group>
          <effect id="glow" class="grayscale"/></group>
        <effect class="basic"/><effect id="" class="basic"/>
        <other><effect id="hidden" class="basic"/></other>
        <effect id="typo" class="grayscal"/>
      </RenderEffects>)"));
    CRenderEffectsRegistry& registry = scoped.Registry();
    // The three are "glow", "deep" and "typo". The second "glow" replaces the first although it
    // sits in a group, the effects with a missing or empty id are dropped, and the content of
    // <other> is not searched.
    EXPECT_EQ(registry.GetEffectCount(), 3u);
    const auto glow = registry.CreateEffect(IdString("glow"));
    EXPECT_NE(dynamic_cast<CGrayscaleEffect*>(glow.get()), nullptr);
    const auto deep = registry.CreateEffect(IdString("deep"));
    ASSERT_NE(dynamic_cast<COutlineEffect*>(deep.get()), nullptr);
    EXPECT_EQ(static_cast<COutlineEffect&>(*deep).GetRadius(), 4u);
    EXPECT_NE(registry.CreateEffect(IdString("glow")), glow); // a fresh object each time

    // An unknown class does not keep the id out of the count above, but creating the effect yields
    // null.
    EXPECT_EQ(registry.CreateEffect(IdString("typo")), nullptr);
    EXPECT_EQ(m_Log.Count("graphics", misc::LogWarning, "Can not find class 'grayscal' for effect 'typo'"),
              1u);
    EXPECT_EQ(registry.CreateEffect(IdString("hidden")), nullptr);
    EXPECT_EQ(m_Log.Count("graphics", misc::LogWarning, "Can not find effect 'hidden'"), 1u);
}

TEST_F(RenderEffectsRegistryTest, AnotherRootOrAMissingFileRegistersNothing)
{
    const std::u16string wrongRoot = Write(R"(<Effects><effect id="a" class="basic"/></Effects>)");
    const CRenderEffectsRegistry registry(wrongRoot);
    EXPECT_EQ(registry.GetEffectCount(), 0u);
    // Only the start of the message is compared because the path lies in a temporary directory.
    // The missing file below has a fixed name, so its whole line can be checked.
    EXPECT_EQ(m_Log.CountContaining("Can not load effects from '"), 1u);
    const CRenderEffectsRegistry missing(u"no/such/render_effects.xml");
    EXPECT_EQ(missing.GetEffectCount(), 0u);
    EXPECT_EQ(
        m_Log.Count("graphics", misc::LogWarning, "Can not load effects from 'no/such/render_effects.xml'"),
        1u);
}

// An id is refused when it is already being built further up the chain, not only when it is its
// own direct parent: c1 leads to c2, then c3, and is refused there. The refusal drops just that
// one child, so the composite around it and its other children remain.
TEST_F(RenderEffectsRegistryTest, CompositeCyclesAreRefusedWhileOtherChildrenWork)
{
    test::CScopedEffectsRegistry scoped(Write(R"(<RenderEffects>
        <effect id="grey" class="grayscale"/>
        <effect id="self" class="composite"><effect id="self"/><effect id="grey"/></effect>
        <effect id="a" class="composite"><effect id="b"/><effect id="grey"/></effect>
        <effect id="b" class="composite"><effect id="a"/></effect>
        <effect id="c1" class="composite"><effect id="c2"/></effect>
        <effect id="c2" class="composite"><effect id="c3"/><effect id="unknown"/><effect id="grey"/></effect>
        <effect id="c3" class="composite"><effect id="c1"/></effect>
      </RenderEffects>)"));
    const auto self = CreateRenderEffect(scoped.Registry(), IdString("self"));
    ASSERT_NE(self, nullptr);
    // The reference to itself is dropped and "grey" is left.
    EXPECT_EQ(static_cast<CCompositeEffect&>(*self).GetChildren().size(), 1u);
    EXPECT_EQ(m_Log.Count("graphics", misc::LogWarning, "Can not create effect 'self': it contains itself"),
              1u);

    const auto a = CreateRenderEffect(scoped.Registry(), IdString("a"));
    const auto& aChildren = static_cast<CCompositeEffect&>(*a).GetChildren();
    ASSERT_EQ(aChildren.size(), 2u); // b (without its a) and grey
    EXPECT_TRUE(static_cast<CCompositeEffect&>(*aChildren[0]).GetChildren().empty());

    const auto c1 = CreateRenderEffect(scoped.Registry(), IdString("c1"));
    const auto& c2 = static_cast<CCompositeEffect&>(*static_cast<CCompositeEffect&>(*c1).GetChildren().at(0));
    EXPECT_EQ(c2.GetChildren().size(), 2u); // c3 (empty) and grey; "unknown" is skipped
    EXPECT_EQ(m_Log.Count("graphics", misc::LogWarning, "Can not create effect 'c1': it contains itself"),
              1u);
}

} // namespace
} // namespace vx::graphics
