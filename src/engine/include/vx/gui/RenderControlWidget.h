#pragma once

#include "vx/gui/Widget.h"

namespace vx::gui
{

class CEffect;

// An invisible container whose children draw through a mask or a shader: loading attaches one GUI effect,
// a mask effect when a mask is named, else a shader effect when a shader is named. A shader that does not
// exist (an unknown id, or a kind the shaders factory refuses) draws as no shader.
class CRenderControlWidget : public CWidget
{
public:
    explicit CRenderControlWidget(const IdString& id = IdString());
    // Both ids; the copy's effect is the copy of the source's.
    CRenderControlWidget(const CRenderControlWidget& other);

    // The template's "shader" and "mask", the element's in their place, the base's, then the effect. A
    // reload retires the effect of the previous load: it is dropped at the next Update.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    // The shader's device objects when the shader exists, and the mask's texture.
    bool LoadTextures() override;
    CWidget* Clone() const override { return new CRenderControlWidget(*this); }
    // The shader's id, the mask's, then the children's.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    const IdString& GetShaderId() const { return m_Shader; }
    const IdString& GetMaskId() const { return m_Mask; }

private:
    IdString m_Shader;
    IdString m_Mask;
    misc::CPtr<CEffect> m_Effect; // the one this widget attached; also in m_Effects
};

} // namespace vx::gui
