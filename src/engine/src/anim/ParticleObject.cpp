/*
 * Runs a particle system as a clip object, turning keypoint values into emitter settings or into a
 * drawing transform. With a fixed emitter, position and angle go into the system itself; otherwise
 * the system stays where its description puts it and Render moves the finished picture. SetCorners
 * reduces the quad to a scale factor relative to the size recorded by SetEmitter. Play and
 * SetControlFlags share the system's timer, pausing it to hold the particles back and resuming it
 * to let them run.
 */
#include "vx/anim/ParticleObject.h"

#include "vx/core/Matrix3.h"
#include "vx/core/Timer.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"

#include <algorithm>
#include <cmath>

namespace vx::anim
{

using core::CVector2;

CParticleObject::CParticleObject(core::CTimeSystem& time) : CClipObject(time), m_System(time) {}

void CParticleObject::Restart()
{
    // The reset has to come first, since it would otherwise discard the particles that the advance
    // by m_AdvanceTime produces.
    m_System.Reset();
    m_System.Advance(m_AdvanceTime);
}

void CParticleObject::SetEmitter(const IdString& emitterId)
{
    m_System.Reset();
    if (!emitterId.IsEmpty())
        m_System.Load(emitterId);
    m_System.Advance(m_AdvanceTime);
    // These are the unscaled values that SetCorners multiplies. They are taken right after loading
    // because SetCorners overwrites the emission and the emitter size; reading them back later
    // would compound the scale.
    m_ReferenceEmission = m_System.GetDesc().emission;
    m_ReferenceSize = {m_System.GetDesc().emitterSize[0], m_System.GetDesc().emitterSize[1]};
}

CVector2 CParticleObject::ReferenceSize() const
{
    // The lower bound keeps SetCorners from dividing by zero for an emitter without extent, such
    // as a point.
    return {std::max(m_ReferenceSize.X, SmallestReferenceSide), std::max(m_ReferenceSize.Y, SmallestReferenceSide)};
}

res::Result CParticleObject::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (const IdString& id = m_System.GetDesc().id; !id.IsEmpty())
        out.push_back(id);
    if (m_System.CollectDependencies(out, assetId) != res::ResOk)
        return res::ResFailed;
    return CClipObject::CollectDependencies(out, assetId);
}

void CParticleObject::Tick()
{
    const int32_t delta = m_System.GetTimer().GetLastDelta();
    // Existing particles are updated before new ones are emitted, so those born in this tick do
    // not go through its update.
    m_System.UpdateParticles(delta);
    m_System.Emit(delta);
}

void CParticleObject::SetPosition(const CVector2& position)
{
    m_Position = position;
    if (m_FixedEmitter)
        m_System.SetPosition(position);
}

CCorners CParticleObject::GetCorners() const
{
    // Undoes the division in SetCorners, so passing the result back keeps the scale. With a
    // reference of 100 by 50 and a scale of (2, 1), the half sizes are 100 and 25; SetCorners then
    // finds 200 / 100 = 2 and 50 / 50 = 1.
    const CVector2 reference = ReferenceSize();
    const float w = m_ScaleFactor.X * reference.X / 2;
    const float h = m_ScaleFactor.Y * reference.Y / 2;
    return {{{-w, -h}, {w, -h}, {w, h}, {-w, h}}};
}

void CParticleObject::SetCorners(const CCorners& corners)
{
    const CVector2 reference = ReferenceSize();
    // Only the diagonal from corner 0 to corner 2 counts. The absolute values drop any mirroring,
    // which is carried by m_FlipFlags instead.
    m_ScaleFactor = {std::fabs(corners[2].X - corners[0].X) / reference.X,
                     std::fabs(corners[2].Y - corners[0].Y) / reference.Y};
    graphics::CParticleEmitterDesc& desc = m_System.GetDesc();
    if (m_Scale && !m_FixedEmitter)
    {
        // The whole picture is scaled when drawn.
        m_System.SetEmission(m_ReferenceEmission);
        m_System.SetScale({1.0f, 1.0f});
        desc.emitterSize[0] = m_ReferenceSize.X;
        desc.emitterSize[1] = m_ReferenceSize.Y;
        return;
    }
    if (m_Scale)
        m_System.SetScale(m_ScaleFactor);
    else
    {
        // A larger quad emits proportionally more particles from a larger area.
        m_System.SetEmission(m_ReferenceEmission * m_ScaleFactor.X * m_ScaleFactor.Y);
        m_System.SetScale({1.0f, 1.0f});
    }
    desc.emitterSize[0] = m_ScaleFactor.X * reference.X;
    desc.emitterSize[1] = m_ScaleFactor.Y * reference.Y;
}

void CParticleObject::ResetCorners()
{
    m_ScaleFactor = {1.0f, 1.0f};
    SetCorners(GetCorners());
}

void CParticleObject::SetAngle(float angle)
{
    m_Angle = angle;
    // A free emitter gets no extra rotation because Render turns the whole picture; passing the
    // angle here too would apply it twice.
    m_System.SetExtraRotation(m_FixedEmitter ? angle : 0.0f);
}

bool CParticleObject::GetAdditive() const
{
    return (m_System.GetDesc().flags & graphics::CParticleSystem::FlagAdditive) != 0;
}

void CParticleObject::SetAdditive(bool additive)
{
    uint32_t& flags = m_System.GetDesc().flags;
    flags = additive ? flags | graphics::CParticleSystem::FlagAdditive : flags & ~graphics::CParticleSystem::FlagAdditive;
}

void CParticleObject::SetControlFlags(uint32_t flags)
{
    core::CTimer& timer = m_System.GetTimer();
    // Outside playback the flags are recorded but not acted on, and the timer is left running.
    if (GetPlayState() != Playing)
    {
        timer.Resume();
        m_ControlFlags = flags;
        return;
    }
    // The order of the three checks matters when a keypoint carries several flags. Resuming comes
    // first, so a restart at the same keypoint finds the timer running and takes effect; a stop
    // comes last and wins over both. While the timer is paused, restart and stop alone do nothing.
    if ((flags & ResumeFlag) && timer.IsPaused())
    {
        timer.Resume();
        m_System.Advance(m_AdvanceTime);
    }
    if ((flags & RestartFlag) && !timer.IsPaused())
        Restart();
    if ((flags & StopFlag) && !timer.IsPaused())
    {
        m_System.Reset();
        timer.Pause();
    }
    m_ControlFlags = flags;
}

void CParticleObject::RebindTextures()
{
    m_System.SetTexture(m_System.GetDesc().texId);
}

void CParticleObject::Attach(const CClipRecord& record, const LoadPathHelper& paths)
{
    const misc::CByteView& bytes = record.Bytes();
    SetEmitter(record.ReadId(SParticleRecordLayout::ParticleIdOffset));
    m_AdvanceTime = bytes.I32(SParticleRecordLayout::AdvanceTimeOffset);
    m_FixedEmitter = bytes.U8(SParticleRecordLayout::FixedEmitterOffset) != 0;
    // The setters are called again because SetPosition, SetAngle and SetCorners all depend on
    // m_FixedEmitter, which has only now been read.
    SetPosition(m_Position);
    m_System.ForgetPreviousPosition(); // the first move is not a trail
    SetAngle(m_Angle);
    // This call still uses the earlier m_Scale. For a fixed emitter with scaling on, SetCorners
    // leaves the emission untouched, so whatever is set here can outlast the second call below.
    SetCorners(GetCorners());
    m_Scale = bytes.U8(SParticleRecordLayout::ScaleOffset) != 0;
    SetCorners(GetCorners());
    CClipObject::Attach(record, paths);
}

std::unique_ptr<CClipObject> CParticleObject::Clone() const
{
    return std::make_unique<CParticleObject>(*this);
}

void CParticleObject::Play()
{
    // Only a start from Stopped resets the particles. In any other state the system keeps its
    // particles and its timer as they are.
    if (GetPlayState() == Stopped)
    {
        core::CTimer& timer = m_System.GetTimer();
        bool waits = false;
        // One keypoint with ResumeFlag anywhere in the clip is enough to hold the system back from
        // the start.
        for (uint32_t i = 0; i < GetKeypointCount() && !waits; ++i)
            waits = (GetKeypoint(i).controlFlags & ResumeFlag) != 0;
        if (waits)
        {
            // Held until the keypoint that resumes it.
            m_System.Reset();
            if (!timer.IsPaused())
                timer.Pause();
        }
        else
        {
            timer.Resume();
            Restart();
        }
    }
    CClipObject::Play();
}

bool CParticleObject::LoadTextures()
{
    if (graphics::CTexture* texture = m_System.GetTexture(); texture && texture->m_Surface)
        texture->m_Surface->GetD3DTexture();
    return true;
}

void CParticleObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible() || m_Color.a == 0)
        return;
    graphics::CRenderContext& context = renderer.GetContext();
    const bool tinted = !(m_Color == core::CColor());
    if (tinted)
    {
        context.PushColor();
        core::CColor color = context.GetColor();
        // Multiplying by the colour already in the context keeps a tint set by the caller.
        color *= m_Color;
        context.SetColor(color);
    }
    const float mirrorX = (m_FlipFlags & MirrorX) ? -1.0f : 1.0f;
    const float mirrorY = (m_FlipFlags & MirrorY) ? -1.0f : 1.0f;
    // An unmirrored fixed emitter needs no transform, as SetPosition has already moved the system
    // itself.
    const bool placed = !m_FixedEmitter || (m_FlipFlags & (MirrorX | MirrorY));
    if (placed)
    {
        // The picture leaves the emitter's place for the object's: mirrored about the emitter when it is
        // fixed, else also turned and, with "scale", resized as the quad.
        const graphics::CParticleEmitterDesc& desc = m_System.GetDesc();
        // The emitter is brought to the origin first so that turning and mirroring happen about
        // it. With the emitter at (10, 0), the object at (100, 50) and MirrorX set, an unturned,
        // unscaled particle at (13, 0) goes to (3, 0), then (-3, 0), then (97, 50).
        core::CMatrix3 placement = core::CMatrix3::Translation(-desc.pos[0], -desc.pos[1]);
        if (m_FixedEmitter)
            placement *= core::CMatrix3::Scaling(mirrorX, mirrorY);
        else
        {
            core::CMatrix3 rotation;
            rotation.SetRotation(m_Angle);
            const CVector2 scale = m_Scale ? m_ScaleFactor : CVector2{1.0f, 1.0f};
            placement *= rotation * core::CMatrix3::Scaling(scale.X * mirrorX, scale.Y * mirrorY);
        }
        placement *= core::CMatrix3::Translation(m_Position.X, m_Position.Y);
        context.PushTransform();
        context.MultiplyTransform(placement);
    }
    m_System.Render(renderer);
    if (placed)
        context.PopTransform();
    if (tinted)
        context.PopColor();
}

} // namespace vx::anim
