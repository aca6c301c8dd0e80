/*
 * Lets a whole nested clip stand as one object of another clip. Calls for time, playing and sounds
 * go first to CClipObject for the object's own state and then on to the nested clip. Position,
 * size and angle are kept in the nested clip itself; if that is absolute, its objects are moved or
 * turned along by the difference to the old value, so this has to happen before the new one is
 * stored.
 */
#include "vx/anim/ClipViewObject.h"

#include "vx/anim/ClipPlacement.h"

#include <cmath>
#include <ranges>

namespace vx::anim
{

CClipViewObject::CClipViewObject(core::CTimeSystem& time) : CClipObject(time), m_Clip(time) {}

bool CClipViewObject::SetClip(const IdString& clipId)
{
    m_ClipId = clipId;
    return m_Clip.Load(clipId);
}

res::Result CClipViewObject::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (!m_ClipId.IsEmpty())
        out.push_back(m_ClipId);
    // On failure the ids collected so far stay in the list.
    if (m_Clip.CollectDependencies(out, assetId) != res::ResOk)
        return res::ResFailed;
    return CClipObject::CollectDependencies(out, assetId);
}

void CClipViewObject::Render(graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Clip.Render(renderer);
}

void CClipViewObject::SetPosition(const core::CVector2& position)
{
    // Moving from 10,10 to 15,10 shifts each inner object by 5,0.
    if (m_Clip.IsAbsolute())
        MoveObjects(m_Clip.GetObjects(), {position.X - m_Clip.m_Position.X, position.Y - m_Clip.m_Position.Y});
    m_Clip.m_Position = position;
}

CCorners CClipViewObject::GetCorners() const
{
    const float w = std::fabs(m_Clip.GetWidth()) / 2;
    const float h = std::fabs(m_Clip.GetHeight()) / 2;
    return {{{-w, -h}, {w, -h}, {w, h}, {-w, h}}};
}

void CClipViewObject::SetCorners(const CCorners& corners)
{
    // Only the box between the first and third corner counts: -50,-20 and 50,20 give 100 by 40. A
    // slant in the corners is lost.
    m_Clip.SetSize(std::fabs(corners[2].X - corners[0].X), std::fabs(corners[2].Y - corners[0].Y));
}

void CClipViewObject::ResetCorners()
{
    const float* design = m_Clip.GetDesignRect();
    const float w = design[2] / 2;
    const float h = design[3] / 2;
    SetCorners({{{-w, -h}, {w, -h}, {w, h}, {-w, h}}});
}

void CClipViewObject::SetAngle(float angle)
{
    if (m_Clip.IsAbsolute())
        RotateObjects(m_Clip.GetObjects(), angle - m_Clip.m_Angle, m_Clip.m_Position);
    m_Clip.m_Angle = angle;
}

void CClipViewObject::Attach(const CClipRecord& record, const LoadPathHelper& paths)
{
    // The clip comes first, because the base Attach sets position, corners and angle, which here
    // act on the nested clip.
    SetClip(record.ReadId(SNestedClipRecordLayout::ClipIdOffset));
    CClipObject::Attach(record, paths);
}

std::unique_ptr<CClipObject> CClipViewObject::Clone() const
{
    return std::make_unique<CClipViewObject>(*this);
}

void CClipViewObject::SetSoundsMuted(bool mute)
{
    CClipObject::SetSoundsMuted(mute);
    m_Clip.SetSoundsMuted(mute);
}

void CClipViewObject::StopSounds()
{
    CClipObject::StopSounds();
    for (const std::unique_ptr<CClipObject>& object : m_Clip.GetObjects())
        object->StopSounds();
}

void CClipViewObject::SetTime(int32_t time, bool evaluate, const CClipTransform& transform)
{
    CClipObject::SetTime(time, evaluate, transform);
    m_Clip.SetTime(time);
}

void CClipViewObject::SetTimeKeepState(int32_t time, bool evaluate, const CClipTransform& transform)
{
    CClipObject::SetTimeKeepState(time, evaluate, transform);
    m_Clip.SetTimeKeepState(time);
}

void CClipViewObject::Play()
{
    CClipObject::Play();
    m_Clip.Play();
}

void CClipViewObject::Pause()
{
    CClipObject::Pause();
    m_Clip.Pause();
}

void CClipViewObject::Stop()
{
    CClipObject::Stop();
    m_Clip.Stop();
}

} // namespace vx::anim
