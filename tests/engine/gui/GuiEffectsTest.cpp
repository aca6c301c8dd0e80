/*
 * Tests how a widget runs its attached effects and its XML-configured render effect through a
 * frame. Probe effects and probe widgets append a line to one shared log at each step, so most
 * tests compare that log with an exact sequence. Others look from inside the Render callback at
 * whether a pass is open, because every pass is closed again once Draw returns. Attaching, cloning
 * and reloading are covered as well, including a reload that happens while the render effect's
 * pass is running.
 */
#include "vx/gui/Effect.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedEffectsRegistry.h"
#include "support/TempDir.h"
#include "support/TestRendering.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeEffect.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/ScopedDebugRender.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/gui/MaskEffect.h"
#include "vx/gui/ShaderEffect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CBaseWidget;
using Log = CProbeWidget::Log;
using ProbePtr = misc::CPtr<CProbeWidget>;

// Members are built in declaration order and destroyed in reverse. The log has to precede the
// probe, which keeps a pointer to it, and the resource manager comes first so that it outlives the
// renderer and the widgets.
class guiEffects : public ::testing::Test
{
protected:
    // Runs one whole frame on the tree under root. Update comes before Draw, and the expected logs
    // rely on that order.
    void Frame(CBaseWidget& root)
    {
        root.Update();
        root.Draw(m_Rendering.Renderer());
    }
    // Puts an XML prolog in front of body, so callers pass just the root element. The stream is a
    // temporary that closes at the end of its statement, so the file is complete on disk before
    // its path is handed out.
    std::u16string WriteEffects(const std::string& body)
    {
        const auto path = m_Dir.Path() / "render_effects.xml";
        std::ofstream(path, std::ios::binary) << R"(<?xml version="1.0" encoding="utf-8"?>)" << body;
        return path.u16string();
    }

    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CScopedDebugRender m_NoOutlines{false};
    CTempDir m_Dir;
    Log m_Log;
    ProbePtr m_Probe = CProbeWidget::Make(&m_Log, "w", 0, 0, 10);
};

TEST_F(guiEffects, EffectsUpdateInOrderAndNestAroundRenderTheFirstOutermost)
{
    m_Probe->AddEffect(new CProbeEffect(m_Log, "A"));
    m_Probe->AddEffect(new CProbeEffect(m_Log, "B"));
    // Drops whatever attaching the effects logged, so that the comparison covers the frame alone.
    m_Log.clear();
    Frame(*m_Probe);
    // Both effects update before the widget does. Around Render they behave like a stack: A opens
    // before B, and B closes before A.
    EXPECT_EQ(m_Log,
              (Log{"A Update on w", "B Update on w", "w Update", "A Before on w", "B Before on w",
                   "w Render at (0,0) color (255,255,255,255) clip none", "B After on w", "A After on w"}));
}

TEST_F(guiEffects, AnEffectFinishedInItsUpdateDrawsThatFrameAndIsGoneWithoutAnotherUpdate)
{
    // The test's own reference keeps the effect alive after the widget lets go of it, so that its
    // count can still be read at the end.
    const misc::CPtr<CProbeEffect> effect = new CProbeEffect(m_Log, "fx");
    effect->m_FinishInUpdate = true;
    m_Probe->AddEffect(effect);
    m_Log.clear();
    Frame(*m_Probe);
    // Finishing during Update does not cut the frame short: the effect still gets its Before and
    // After calls around this Render.
    EXPECT_EQ(m_Log, (Log{"fx Update on w", "w Update", "fx Before on w",
                          "w Render at (0,0) color (255,255,255,255) clip none", "fx After on w"}));
    m_Log.clear();
    Frame(*m_Probe);
    EXPECT_EQ(m_Log, (Log{"w Update", "w Render at (0,0) color (255,255,255,255) clip none"}));
    // One reference is left, the test's own, so the widget has released the finished effect.
    EXPECT_EQ(effect->GetRefCount(), 1u);
}

TEST_F(guiEffects, DisabledAndHiddenWidgetsStillUpdateTheirEffectsAndHiddenOnesDoNotDraw)
{
    const ProbePtr parent = CProbeWidget::Make(&m_Log, "parent");
    const ProbePtr hidden = CProbeWidget::Make(&m_Log, "hidden");
    // Notices are switched off on both children, so that the log holds only the update and draw
    // steps.
    hidden->m_LogNotices = false;
    hidden->SetFlags(CBaseWidget::FlagHidden);
    m_Probe->m_LogNotices = false;
    m_Probe->SetFlags(CBaseWidget::FlagDisabled);
    parent->AddChild(m_Probe);
    parent->AddChild(hidden);
    m_Probe->AddEffect(new CProbeEffect(m_Log, "onDisabled"));
    hidden->AddEffect(new CProbeEffect(m_Log, "onHidden"));
    m_Log.clear();
    Frame(*parent);
    // Children update in the reverse of the order they were added, and before their parent, so
    // hidden comes ahead of w. Drawing runs the other way, parent first. The hidden widget and its
    // effect have no draw entries, while the disabled one draws as usual.
    EXPECT_EQ(m_Log,
              (Log{"onHidden Update on hidden", "hidden Update", "onDisabled Update on w", "parent Update",
                   "parent Render at (0,0) color (255,255,255,255) clip none", "onDisabled Before on w",
                   "w Render at (0,0) color (255,255,255,255) clip none", "onDisabled After on w"}));
}

TEST_F(guiEffects, CopiesCloneTheEffectsThatMakeCopiesEachWithItsOwnControl)
{
    const misc::CPtr<gui::CShaderEffect> shader = new gui::CShaderEffect(IdString("grey"));
    m_Probe->AddEffect(shader);
    m_Probe->AddEffect(new CProbeEffect(m_Log, "uncopied"));
    m_Probe->AddEffect(new gui::CMaskEffect(IdString("mask")));
    m_Log.clear();
    const misc::CPtr<gui::CWidget> copy = m_Probe->Clone();
    // Three effects were attached but two arrive, since the probe effect makes no copy of itself.
    // The mask therefore moves from index 2 to index 1.
    ASSERT_EQ(copy->m_Effects.size(), 2u);
    const auto* shaderCopy = dynamic_cast<const gui::CShaderEffect*>(copy->m_Effects[0].Get());
    ASSERT_NE(shaderCopy, nullptr);
    EXPECT_NE(shaderCopy, shader.Get());
    ASSERT_NE(shaderCopy->GetControl(), nullptr);
    // The pass state is kept in the control, so a control shared between original and copy would
    // mix up their passes.
    EXPECT_NE(shaderCopy->GetControl(), shader->GetControl());
    EXPECT_NE(dynamic_cast<const gui::CMaskEffect*>(copy->m_Effects[1].Get()), nullptr);
    EXPECT_TRUE(m_Log.empty()); // the probe effect was neither copied nor started again
}

TEST_F(guiEffects, ShaderAndMaskPassesWrapTheRenderInsideAScene)
{
    const misc::CPtr<gui::CShaderEffect> shader = new gui::CShaderEffect(IdString("grey"));
    const misc::CPtr<gui::CMaskEffect> mask = new gui::CMaskEffect(IdString("mask"));
    m_Probe->AddEffect(shader);
    m_Probe->AddEffect(mask);
    std::vector<bool> inPass;
    // The callback runs in the middle of Draw, the one point where both passes should be open at
    // once.
    m_Probe->On("Render",
                [&](CProbeWidget&)
                {
                    inPass.push_back(shader->GetControl()->IsInPass());
                    inPass.push_back(mask->GetControl()->IsInPass());
                });
    m_Probe->Draw(m_Rendering.Renderer());
    EXPECT_EQ(inPass, (std::vector<bool>{true, true}));
    EXPECT_FALSE(shader->GetControl()->IsInPass());
    EXPECT_FALSE(mask->GetControl()->IsInPass());

    // With the scene ended, Draw still calls Render but neither effect opens its pass. The two
    // false entries show both facts: the callback ran, and it found no pass.
    m_Rendering.Renderer().GetBatcher().EndScene();
    inPass.clear();
    m_Probe->Draw(m_Rendering.Renderer());
    EXPECT_EQ(inPass, (std::vector<bool>{false, false}));
}

// Whether the widget's render effect is in its pass around the widget's Render.
class CPassWatcher final : public gui::CEffect
{
public:
    // Stores a reference, so the vector has to outlive every draw of the widget this effect is
    // attached to.
    explicit CPassWatcher(std::vector<bool>& inPass) : m_InPass(inPass) {}
    void BeforeRender(CBaseWidget& widget, graphics::CRenderer&) override { Watch(widget); }
    void AfterRender(CBaseWidget& widget, graphics::CRenderer&) override { Watch(widget); }

private:
    // Reads the widget's render effect afresh on each call, so it reports on whatever the widget
    // holds at that moment. The widget must have one, as the pointer is not tested.
    void Watch(const CBaseWidget& widget) { m_InPass.push_back(widget.m_RenderEffect->IsInPass()); }

    std::vector<bool>& m_InPass;
};

TEST_F(guiEffects, TheRenderEffectOpensFirstClosesLastAndSurvivesAReloadDuringItsPass)
{
    // The registry has to exist before the widget is loaded, because loading looks up the
    // render_effect name in it.
    const CScopedEffectsRegistry registry(
        WriteEffects(R"(<RenderEffects><effect id="plain" class="basic"/><effect id="other" class="basic"/>)"
                     R"(</RenderEffects>)"));
    m_Probe->LoadFromXml(CGuiXml(R"(<box_widget render_effect="plain"/>)").Element(),
                         core::g_EmptySettingsGroup);
    ASSERT_NE(m_Probe->m_RenderEffect, nullptr);
    const graphics::CRenderPipelineControl* plain = m_Probe->m_RenderEffect.get();
    std::vector<bool> inPass;
    m_Probe->AddEffect(new CPassWatcher(inPass));
    // Asks for another effect in the middle of the pass. If the swap took place here, the effect
    // whose pass is open would be replaced before that pass could be closed.
    m_Probe->On("Render",
                [&](CProbeWidget& probe)
                {
                    inPass.push_back(probe.m_RenderEffect->IsInPass());
                    probe.LoadFromXml(CGuiXml(R"(<box_widget render_effect="other"/>)").Element(),
                                      core::g_EmptySettingsGroup);
                });
    m_Probe->Draw(m_Rendering.Renderer());
    // The entries come from the watcher's Before, the Render callback and the watcher's After. All
    // true means the render effect's pass encloses those of the attached effects.
    EXPECT_EQ(inPass, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m_Probe->m_RenderEffect.get(), plain); // the pass kept its effect
    EXPECT_FALSE(plain->IsInPass());

    CLogCapture log;
    // Outside a pass a reload does take effect: an unknown name clears the old effect and logs one
    // message.
    m_Probe->LoadFromXml(CGuiXml(R"(<box_widget render_effect="missing"/>)").Element(),
                         core::g_EmptySettingsGroup);
    EXPECT_EQ(m_Probe->m_RenderEffect, nullptr);
    EXPECT_EQ(log.CountContaining("Can not find effect 'missing'"), 1u);
}

} // namespace
} // namespace vx::test
