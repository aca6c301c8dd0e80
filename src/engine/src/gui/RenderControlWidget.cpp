/*
 * A widget that applies a mask or a shader to its rendering through one pass effect. Loading takes
 * the ids from a template, lets the element override them, and attaches the matching effect,
 * replacing that of an earlier load. The widget keeps a pointer to this effect beside the general
 * effect list, so copying has to find the matching entry in the copy's list. The ids also drive
 * resource loading and dependency collection.
 */
#include "vx/gui/RenderControlWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/graphics/shaders/Shader.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/MaskEffect.h"
#include "vx/gui/ShaderEffect.h"
#include "vx/misc/Assert.h"

#include <typeinfo>

namespace vx::gui
{
namespace
{

const IdString s_Template("render_control_template");
const IdString s_ShaderKey("shader");
const IdString s_MaskKey("mask");

// Leaves the id alone when the attribute is absent, which keeps the template's value in force.
void ReadId(const core::CSettingsGroup& group, const IdString& key, IdString& id)
{
    if (group.FindAttribute(key))
        id = group.GetAttributeId(key);
}

// The copy's counterpart of one of the source's effects: a copy keeps the order and the kinds of the
// source's effects and leaves out those that make no copies.
misc::CPtr<CEffect> CopiedEffect(const CBaseWidget& source, const CBaseWidget& copy, const CEffect* effect)
{
    // Walks both lists, moving on in the copy's list only when the kinds match. If the source has
    // A, B, C and A makes no copy, the copy holds B, C: A does not match B, B matches and
    // advances, and a search for C returns the second entry. An effect not found in the source, or
    // a null one, gives null.
    size_t next = 0;
    for (const misc::CPtr<CEffect>& original : source.m_Effects)
    {
        const bool copied =
            next < copy.m_Effects.size() && typeid(*copy.m_Effects[next]) == typeid(*original);
        if (original.Get() == effect)
            return copied ? copy.m_Effects[next] : nullptr;
        if (copied)
            ++next;
    }
    return nullptr;
}

} // namespace

CRenderControlWidget::CRenderControlWidget(const IdString& id) : CWidget(id) {}

// The base must be copied first, since CopiedEffect reads the effect list it fills.
CRenderControlWidget::CRenderControlWidget(const CRenderControlWidget& other)
    : CWidget(other), m_Shader(other.m_Shader), m_Mask(other.m_Mask),
      m_Effect(CopiedEffect(other, *this, other.m_Effect.Get()))
{
}

void CRenderControlWidget::LoadFromXml(const core::CSettingsGroup& group,
                                       const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& control = FindTemplate(templates, s_Template, group);
    m_Shader = control.GetAttributeId(s_ShaderKey);
    m_Mask = control.GetAttributeId(s_MaskKey);
    ReadId(group, s_ShaderKey, m_Shader);
    ReadId(group, s_MaskKey, m_Mask);

    CWidget::LoadFromXml(group, templates);

    // Ends the effect of an earlier load, so that loading again does not leave two of this
    // widget's effects at work.
    if (m_Effect)
        m_Effect->Finish();
    m_Effect = nullptr;
    // A mask takes precedence: with both ids set, the shader gets no effect. With neither, the
    // widget is left without one.
    misc::CPtr<CPassEffect> effect;
    if (!m_Mask.IsEmpty())
        effect = new CMaskEffect(m_Mask);
    else if (!m_Shader.IsEmpty())
        effect = new CShaderEffect(m_Shader);
    if (!effect)
        return;
    // The pass leaves the renderer's state to the widget tree, which restores it itself.
    graphics::CRenderPipelineControl* pipeline = effect->GetControl();
    if (pipeline && !pipeline->IsInPass())
        pipeline->SetSaveState(false);
    m_Effect = effect;
    AddEffect(effect);
}

bool CRenderControlWidget::LoadTextures()
{
    // A missing factory or unknown shader is passed over, and the result is still true.
    if (!m_Shader.IsEmpty() && g_ShadersFactory)
    {
        if (const std::shared_ptr<graphics::CShader> shader = g_ShadersFactory->GetShader(m_Shader))
            shader->CreateDeviceObjects();
    }
    if (!m_Mask.IsEmpty())
    {
        VX_ASSERT(g_GraphicsFactory != nullptr);
        MakeResident(TextureOfImage(m_Mask));
    }
    return true;
}

res::Result CRenderControlWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (!m_Shader.IsEmpty())
        out.push_back(m_Shader);
    if (!m_Mask.IsEmpty())
        out.push_back(m_Mask);
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
