/*
 * Plays a video at a place in the scene. The record supplies the id, placement and flags, but
 * m_Video is set only between Play and the end of playback, and its presence is what makes the
 * object draw, advance and take hits. Saving keeps the auto-play choice together with the object
 * flags, not the playback position.
 */
#include "qe/objects/VideoObject.h"

#include "Placement.h"
#include "qe/objects/SceneObjectState.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Video.h"
#include "vx/graphics/factories/VideosFactory.h"

namespace qe
{

CVideoObject::CVideoObject(CScene& scene) : CPlacedObject(scene) {}

void CVideoObject::LoadFromDump(const CObjectRecord& record)
{
    CSceneObject::LoadFromDump(record);
    const SVisualData data = record.GetVideoData();
    Place(data);
    m_VideoId = data.assetId;
    m_Loop = data.loop;
    // Play does nothing until this is set.
    m_HasData = true;
    m_VideoFlags = (data.autoPlay ? FlagAutoPlay : 0) | (data.flipH ? FlagFlipH : 0) | (data.flipV ? FlagFlipV : 0);
}

void CVideoObject::Play()
{
    if (!m_HasData)
        return;
    // FlagAutoPlay is raised here for looping videos only, and Stop clears it for the others only,
    // so a looping video still carries it after Stop.
    if (m_Loop)
        m_VideoFlags |= FlagAutoPlay;
    m_Video = vx::graphics::GetVideosFactory()->GetVideo(m_VideoId);
    if (m_Video)
        m_Video->SetLooping(m_Loop);
}

void CVideoObject::Stop()
{
    m_Video = nullptr;
    if (!m_Loop)
        m_VideoFlags &= ~FlagAutoPlay;
}

vx::res::Result CVideoObject::CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& /*filter*/)
{
    // The id is enough here, so the video is reported even when it is not playing.
    if (!m_VideoId.IsEmpty())
        out.push_back(m_VideoId);
    return vx::res::ResOk;
}

void CVideoObject::Update()
{
    if (!m_Video)
        return;
    // A video that plays once is released when its time reaches its duration, after which the
    // object neither draws nor takes hits. A looping one just keeps advancing.
    if (!m_Loop && m_Video->GetTime() >= m_Video->GetDuration())
        m_Video = nullptr;
    else
        m_Video->Advance();
}

bool CVideoObject::HitTest(const vx::core::CVector2& point)
{
    if (!m_Video)
        return false;
    vx::core::CVector2 uv;
    // The whole rectangle counts, with no look at pixels, and flips can be ignored because a
    // mirrored rectangle covers the same area.
    return ToSourcePixel(LocalOffset(point, m_Position, m_Angle), m_Size, static_cast<float>(m_Video->GetWidth()),
                         static_cast<float>(m_Video->GetHeight()), uv);
}

std::unique_ptr<CSceneObject> CVideoObject::Clone() const
{
    return std::make_unique<CVideoObject>(*this);
}

void CVideoObject::SaveState(CSceneObjectState& state) const
{
    state.m_Flags = static_cast<int>(m_Flags | (HasAutoPlay() ? SavedAutoPlay : 0));
}

bool CVideoObject::LoadState(const CSceneObjectState& state)
{
    if (state.GetGuid() != GetGuid())
        return false;
    const auto flags = static_cast<uint32_t>(state.m_Flags.Get());
    m_Z = state.m_Z.Get();
    // Only the auto-play bit is taken from the state; the flip bits stay as the record set them.
    // The bit is read before the flags are narrowed to 16 bits.
    m_VideoFlags = (flags & SavedAutoPlay) ? (m_VideoFlags | FlagAutoPlay) : (m_VideoFlags & ~FlagAutoPlay);
    m_Flags = static_cast<uint16_t>(flags);
    return true;
}

void CVideoObject::Draw(vx::graphics::CRenderer& renderer)
{
    if (!m_Video)
        return;
    DrawPlaced(renderer, m_Position, m_Size, m_Angle, (m_VideoFlags & FlagFlipH) != 0, (m_VideoFlags & FlagFlipV) != 0,
               [&](const vx::graphics::CFloatRect& rect) {
                   m_Video->Draw(renderer, rect.m_X, rect.m_Y, rect.m_Width, rect.m_Height, m_Color);
               });
}

} // namespace qe
