/*
 * Holds what all scene objects share: identity, flags, depth, alpha and an optional render effect.
 * Render is the fixed frame around each object's own Draw: it saves the colour, applies the alpha,
 * runs Draw inside the effect if there is one, and restores the colour. Saved state is matched to
 * its object by guid.
 */
#include "qe/objects/SceneObject.h"

#include "qe/Level.h"
#include "qe/QuestNames.h"
#include "qe/Scene.h"
#include "qe/objects/SceneObjectState.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/effects/RenderEffectsRegistry.h"
#include "vx/graphics/effects/RenderPipelineControl.h"

#include <algorithm>
#include <limits>

namespace qe
{

namespace
{

// The alpha component of an object's alpha (truncated), held to what a colour component can take.
int16_t AlphaComponent(float alpha)
{
    // An alpha of 0.5 gives 127 and 2.0 gives 510, so values above 255 pass through. The clamp
    // keeps the cast to int16_t defined.
    const float scaled = alpha * 255.0f;
    return static_cast<int16_t>(std::clamp(scaled, float(std::numeric_limits<int16_t>::min()),
                                           float(std::numeric_limits<int16_t>::max())));
}

} // namespace

CSceneObject::CSceneObject(CScene& scene) : m_Scene(&scene) {}

// The effect is cloned so that the copy owns a separate one, while the scene pointer is shared.
CSceneObject::CSceneObject(const CSceneObject& other)
    : vx::res::IAssetDependencies(other), m_Flags(other.m_Flags), m_Alpha(other.m_Alpha), m_Z(other.m_Z),
      m_Scene(other.m_Scene), m_Record(other.m_Record), m_Id(other.m_Id), m_Guid(other.m_Guid),
      m_RenderEffect(other.m_RenderEffect ? other.m_RenderEffect->Clone() : nullptr)
{
}

CSceneObject::~CSceneObject() = default;

void CSceneObject::LoadFromDump(const CObjectRecord& record)
{
    m_Record = record;
    m_Id = record.GetId();
    m_Guid = record.GetGuid();
    m_Flags = static_cast<uint16_t>(record.GetFlags());
    vx::IdString effect;
    // Without this property in the record, any effect already set stays.
    if (record.FindProperty(RenderEffectProperty, effect))
        m_RenderEffect =
            vx::graphics::CreateRenderEffect(vx::graphics::CRenderEffectsRegistry::Instance(), effect);
}

void CSceneObject::SaveState(CSceneObjectState& state) const
{
    // The guid is not written here: AddChildState sets it on the state, and LoadState compares it.
    state.m_Flags = m_Flags;
    state.m_Z = m_Z;
}

bool CSceneObject::LoadState(const CSceneObjectState& state)
{
    // State belonging to another object is refused before anything is changed.
    if (state.GetGuid() != m_Guid)
        return false;
    m_Flags = static_cast<uint16_t>(state.m_Flags.Get());
    m_Z = state.m_Z.Get();
    return true;
}

bool CSceneObject::OnClick(const vx::core::CVector2& /*point*/)
{
    return false;
}

bool CSceneObject::OnSecondaryPointer(const vx::core::CVector2& /*point*/)
{
    return false;
}

void CSceneObject::Render(vx::graphics::CRenderer& renderer)
{
    // Pushed whether or not an alpha applies, so that the pop at the end is balanced.
    renderer.PushColor();
    if (m_Alpha > NoAlpha)
    {
        vx::core::CColor color = renderer.GetContext().GetColor();
        // Multiplying, rather than replacing, keeps the colour already in force, so the object
        // fades together with its surroundings.
        color *= vx::core::CColor(255, 255, 255, AlphaComponent(m_Alpha));
        renderer.SetColor(color);
    }
    if (m_RenderEffect)
    {
        m_RenderEffect->Begin(renderer);
        Draw(renderer);
        m_RenderEffect->End(renderer);
    }
    else
        Draw(renderer);
    renderer.PopColor();
}

vx::IdString CSceneObject::GetFullId() const
{
    return m_Scene->GetId().Append("/").Append(m_Id);
}

vx::core::CTimeGroup* CSceneObject::GetClock() const
{
    // Null while the scene belongs to no level; callers must check.
    return m_Scene->GetLevel() ? &m_Scene->GetLevel()->GetClock() : nullptr;
}

} // namespace qe
