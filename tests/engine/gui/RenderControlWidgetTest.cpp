/*
 * Checks how a widget turns its mask and shader ids into a pass effect, and how that effect is
 * replaced on a reload. Ids come from the element or from the template it names, and at most one
 * effect results from a load. A replaced effect is marked finished at once but leaves m_Effects in
 * the next Update, so the reload tests look at the list both before and after that call. The
 * fixture also supplies the global shader factory and a way to compare what two widgets draw.
 */
#include "vx/gui/RenderControlWidget.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/ShaderAssets.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/ScopedDebugRender.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/gui/MaskEffect.h"
#include "vx/gui/ShaderEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace vx::test
{
namespace
{

using gui::CRenderControlWidget;

const char* const s_Templates =
    R"(<GUITemplates><render_control_template id="masked" mask="round" shader="tint"/>)"
    R"(</GUITemplates>)";

class guiRenderControlWidget : public testing::Test
{
protected:
    guiRenderControlWidget()
    {
        // The global points into this fixture, so the destructor resets it before m_Shaders goes
        // away. Widgets are made after this line and find the factory through it.
        g_ShadersFactory = &m_Shaders;
        EXPECT_EQ(m_Images.Add("round", 16, 16), res::ResOk);
    }
    ~guiRenderControlWidget() override { g_ShadersFactory = nullptr; }

    static void Load(CRenderControlWidget& widget, const std::string& element)
    {
        const CGuiXml xml(element, s_Templates);
        widget.LoadFromXml(xml.Element(), xml.Templates());
    }
    static misc::CPtr<CRenderControlWidget> Make(const std::string& element)
    {
        const misc::CPtr<CRenderControlWidget> widget = new CRenderControlWidget();
        Load(*widget, element);
        return widget;
    }
    // What the widget draws with one red square child.
    std::vector<graphics::CVertex> DrawWithChild(gui::CWidget& widget)
    {
        const misc::CPtr<CProbeWidget> child = CProbeWidget::Make(nullptr, "child", 4, 4, 20);
        child->m_Fill = core::CColor(255, 0, 0, 255);
        widget.AddChild(child);
        widget.Update();
        // The result is dropped on purpose: it takes away what was recorded earlier, so the
        // vertices returned below belong to this Draw.
        m_Rendering.Drawn();
        widget.Draw(m_Rendering.Renderer());
        return m_Rendering.Drawn();
    }

    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CImageAssets m_Images{m_Rendering.Factory()};
    graphics::CShadersFactory m_Shaders;
    CScopedDebugRender m_NoOutlines{false};
};

// The mask is looked at first and the shader decides when there is no mask. In the last case the
// element's own mask attribute takes the place of the template's "round", which leaves the
// template's shader "tint" to make the effect.
TEST_F(guiRenderControlWidget, AMaskWinsOverAShaderAndNeitherMakesAPlainContainer)
{
    struct
    {
        const char* element;
        const std::type_info* effect; // null: no effect
    } const cases[] = {
        {R"(<render_control_widget mask="round" shader="tint"/>)", &typeid(gui::CMaskEffect)},
        {R"(<render_control_widget shader="tint"/>)", &typeid(gui::CShaderEffect)},
        {R"(<render_control_widget mask="round"/>)", &typeid(gui::CMaskEffect)},
        {R"(<render_control_widget/>)", nullptr},
        {R"(<render_control_widget render_control_template="masked" mask=""/>)", &typeid(gui::CShaderEffect)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        const misc::CPtr<CRenderControlWidget> widget = Make(c.element);
        ASSERT_EQ(widget->m_Effects.size(), c.effect ? 1u : 0u);
        // Without an effect there is no m_Effects[0] to look at.
        if (!c.effect)
            continue;
        // typeid on the dereferenced pointer compares the exact dynamic type, which a dynamic_cast
        // would not do. Both kinds of effect are then read through their common base CPassEffect.
        EXPECT_EQ(typeid(*widget->m_Effects[0]), *c.effect);
        const auto* pass = dynamic_cast<const gui::CPassEffect*>(widget->m_Effects[0].Get());
        ASSERT_NE(pass, nullptr);
        EXPECT_FALSE(pass->GetControl()->IsInPass());
    }
}

TEST_F(guiRenderControlWidget, TheElementKeepsTheTemplatesIdsItDoesNotName)
{
    const misc::CPtr<CRenderControlWidget> kept =
        Make(R"(<render_control_widget render_control_template="masked"/>)");
    EXPECT_EQ(kept->GetMaskId(), IdString("round"));
    EXPECT_EQ(kept->GetShaderId(), IdString("tint"));
    // The ids merge one by one: "grey" replaces the template's "tint", while "round" is kept
    // because the element does not mention a mask.
    const misc::CPtr<CRenderControlWidget> own =
        Make(R"(<render_control_widget render_control_template="masked" shader="grey"/>)");
    EXPECT_EQ(own->GetMaskId(), IdString("round"));
    EXPECT_EQ(own->GetShaderId(), IdString("grey"));

    std::vector<IdString> dependencies;
    EXPECT_EQ(own->CollectDependencies(dependencies, IdString()), res::ResOk);
    // The comparison includes the order, with the shader's id ahead of the mask's.
    EXPECT_EQ(dependencies, (std::vector<IdString>{IdString("grey"), IdString("round")}));
}

TEST_F(guiRenderControlWidget, AReloadLeavesOneEffectFromTheNextUpdateOn)
{
    const misc::CPtr<CRenderControlWidget> widget = Make(R"(<render_control_widget mask="round"/>)");
    // This pointer keeps the old effect alive, so it can still be asked whether it is finished
    // after the widget has let go of it.
    const misc::CPtr<gui::CEffect> first = widget->m_Effects.at(0);
    Load(*widget, R"(<render_control_widget shader="tint"/>)");
    // Loading retires the old effect and appends the new one, so both are in the list until Update
    // removes the finished one.
    ASSERT_EQ(widget->m_Effects.size(), 2u);
    EXPECT_TRUE(first->IsFinished());
    widget->Update();
    ASSERT_EQ(widget->m_Effects.size(), 1u);
    EXPECT_EQ(typeid(*widget->m_Effects[0]), typeid(gui::CShaderEffect));

    // A load that names nothing retires the effect and adds none.
    Load(*widget, R"(<render_control_widget/>)");
    widget->Update();
    EXPECT_TRUE(widget->m_Effects.empty());
}

TEST_F(guiRenderControlWidget, ACopyRetiresItsOwnEffectOnReload)
{
    const misc::CPtr<CRenderControlWidget> widget = Make(R"(<render_control_widget mask="round"/>)");
    const misc::CPtr<gui::CWidget> copy = widget->Clone();
    auto& copied = dynamic_cast<CRenderControlWidget&>(*copy);
    EXPECT_EQ(copied.GetMaskId(), IdString("round"));
    ASSERT_EQ(copied.m_Effects.size(), 1u);
    // The copy must retire the effect in its own list. If it still referred to the original's
    // effect, the mask would survive here next to the shader, and the original would lose its
    // mask, which the last check rules out.
    Load(copied, R"(<render_control_widget shader="tint"/>)");
    copied.Update();
    ASSERT_EQ(copied.m_Effects.size(), 1u);
    EXPECT_EQ(typeid(*copied.m_Effects[0]), typeid(gui::CShaderEffect));
    EXPECT_FALSE(widget->m_Effects.at(0)->IsFinished());
}

// A shader that the factory turned down still yields an effect, but its control holds no shader.
// Loading textures succeeds all the same, and the drawing has to match that of a widget without
// any effect.
TEST_F(guiRenderControlWidget, AShaderTheFactoryRefusesDrawsAsNoShader)
{
    CLogCapture log;
    EXPECT_EQ(OfferPixelShader(m_Shaders, "legacy", "float4 main() : COLOR { return 1; }"), res::ResNotFound);
    const misc::CPtr<CRenderControlWidget> widget = Make(R"(<render_control_widget shader="legacy"/>)");
    ASSERT_EQ(widget->m_Effects.size(), 1u);
    const auto& pass = dynamic_cast<const gui::CPassEffect&>(*widget->m_Effects[0]);
    EXPECT_EQ(pass.GetControl()->GetShader(), nullptr);
    EXPECT_TRUE(widget->LoadTextures());

    const misc::CPtr<CRenderControlWidget> empty = Make(R"(<render_control_widget/>)");
    const std::vector<graphics::CVertex> expected = DrawWithChild(*empty);
    const std::vector<graphics::CVertex> drawn = DrawWithChild(*widget);
    // Equal sizes are asserted first because the loop indexes both vectors with one counter.
    ASSERT_EQ(drawn.size(), expected.size());
    ASSERT_FALSE(drawn.empty());
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_EQ(drawn[i].x, expected[i].x) << i;
        EXPECT_EQ(drawn[i].y, expected[i].y) << i;
        EXPECT_EQ(drawn[i].diffuse, expected[i].diffuse) << i;
    }
}

// Ids that were never registered, a mask alone and a widget that was never loaded all report
// success, so a missing asset does not make LoadTextures fail.
TEST_F(guiRenderControlWidget, LoadsTexturesWithoutAShaderOrAMask)
{
    EXPECT_TRUE(Make(R"(<render_control_widget shader="nothing" mask="nothing"/>)")->LoadTextures());
    EXPECT_TRUE(Make(R"(<render_control_widget mask="round"/>)")->LoadTextures());
    EXPECT_TRUE(CRenderControlWidget().LoadTextures());
}

} // namespace
} // namespace vx::test
