/*
 * Draws a single textured quad as a clip object. Setters store position, corners, angle, flags and
 * texture, and raise m_CornersDirty when something changes. GetWorldCorners rebuilds the cached
 * quad only when that flag is up, so a setter that touches the geometry without raising it would
 * leave a stale picture. Tick gathers the time that Render uses to choose the frame of an animated
 * texture.
 */
#include "vx/anim/ImageObject.h"

#include "vx/core/Matrix3.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include <cmath>
#include <utility>

namespace vx::anim
{
namespace
{

// Changes smaller than these leave the cached quad as it is.
constexpr float s_PositionEpsilon = 0.1f;
constexpr float s_AngleEpsilon = 0.001f;

// Both axes must be close. The setters compare with the stored value, which a skipped change
// leaves alone, so slow drift still adds up: from X = 0, targets 0.04 and 0.08 are ignored and
// 0.12 is taken.
bool Near(const core::CVector2& a, const core::CVector2& b)
{
    return std::fabs(a.X - b.X) < s_PositionEpsilon && std::fabs(a.Y - b.Y) < s_PositionEpsilon;
}

// Every rectangle, turned, scaled or mirrored, is one: its diagonals share their midpoint.
bool IsParallelogram(const graphics::CQuad& quad)
{
    constexpr float tolerance = 0.01f; // pixels
    return std::fabs(quad[0].X + quad[2].X - quad[1].X - quad[3].X) < tolerance &&
           std::fabs(quad[0].Y + quad[2].Y - quad[1].Y - quad[3].Y) < tolerance;
}

} // namespace

CImageObject::CImageObject(core::CTimeSystem& time) : CClipObject(time) {}

void CImageObject::SetImage(const IdString& imageId)
{
    // The id is kept even when no texture is found, so that RebindTextures can look it up again
    // later.
    m_ImageId = imageId;
    graphics::CGraphicsFactory* factory = imageId.IsEmpty() ? nullptr : graphics::GetGraphicsFactory();
    SetTexture(factory ? factory->GetTexture(imageId) : nullptr);
}

void CImageObject::SetTexture(graphics::CTexture* texture)
{
    m_Texture = texture;
    m_CornersDirty = true;
}

res::Result CImageObject::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (const IdString name = GetAssetName(); !name.IsEmpty())
        out.push_back(name);
    return CClipObject::CollectDependencies(out, assetId);
}

IdString CImageObject::GetAssetName() const
{
    // The name comes from the data behind the texture, not from m_ImageId, and is empty when
    // either the texture or its data is absent.
    return m_Texture && m_Texture->m_Data ? m_Texture->m_Data->GetId() : IdString();
}

void CImageObject::Tick()
{
    m_AnimationTime += GetTimeSystem().GetLastFrameDelta();
}

void CImageObject::SetPosition(const core::CVector2& position)
{
    if (Near(position, m_Position))
        return;
    m_Position = position;
    m_CornersDirty = true;
}

void CImageObject::SetCorners(const CCorners& corners)
{
    bool near = true;
    // Stops at the first corner that has moved; one is enough to replace all of them.
    for (size_t i = 0; i < corners.size() && near; ++i)
        near = Near(corners[i], m_Corners[i]);
    if (near)
        return;
    m_Corners = corners;
    m_CornersDirty = true;
}

void CImageObject::ResetCorners()
{
    if (!m_Texture)
        return;
    // Half sizes centre the quad on the origin: a 64 by 32 texture gives corners from (-32, -16)
    // to (32, 16). Without a texture the old corners stay.
    const float w = m_Texture->GetWidth() * 0.5f;
    const float h = m_Texture->GetHeight() * 0.5f;
    SetCorners({{{-w, -h}, {w, -h}, {w, h}, {-w, h}}});
}

void CImageObject::SetAngle(float angle)
{
    if (std::fabs(angle - m_Angle) <= s_AngleEpsilon)
        return;
    m_Angle = angle;
    m_CornersDirty = true;
}

void CImageObject::SetFlags(uint32_t flags)
{
    if (flags == m_Flags)
        return;
    m_Flags = static_cast<uint8_t>(flags);
    m_CornersDirty = true;
}

void CImageObject::RebindTextures()
{
    SetImage(m_ImageId);
}

void CImageObject::Attach(const CClipRecord& record, const LoadPathHelper& paths)
{
    SetImage(record.ReadId(SImageRecordLayout::ImageIdOffset));
    CClipObject::Attach(record, paths);
}

std::unique_ptr<CClipObject> CImageObject::Clone() const
{
    return std::make_unique<CImageObject>(*this);
}

void CImageObject::Play()
{
    CClipObject::Play();
    m_AnimationTime = 0;
}

bool CImageObject::LoadTextures()
{
    // Called for its effect alone, as the returned texture is dropped. The result is true even
    // with nothing to load.
    if (m_Texture && m_Texture->m_Surface)
        m_Texture->m_Surface->GetD3DTexture();
    return true;
}

const graphics::CQuad& CImageObject::GetWorldCorners()
{
    if (m_CornersDirty)
    {
        // Mirroring reorders the corners and leaves the outline in place. With both flags the
        // order 0, 1, 2, 3 becomes 3, 2, 1, 0 and then 2, 3, 0, 1, which is a half turn of the
        // image. Opposite corners stay opposite, so IsParallelogram gives the same answer either
        // way.
        m_WorldCorners = GetQuadCorners(GetQuad());
        if (m_Flags & MirrorY)
        {
            std::swap(m_WorldCorners[0], m_WorldCorners[3]);
            std::swap(m_WorldCorners[1], m_WorldCorners[2]);
        }
        if (m_Flags & MirrorX)
        {
            std::swap(m_WorldCorners[0], m_WorldCorners[1]);
            std::swap(m_WorldCorners[2], m_WorldCorners[3]);
        }
        m_CornersDirty = false;
    }
    return m_WorldCorners;
}

void CImageObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible() || !m_Texture)
        return;
    const graphics::CQuad& quad = GetWorldCorners();
    graphics::CRenderContext& context = renderer.GetContext();
    if (m_Additive)
    {
        context.PushBlendMode();
        context.SetBlendMode(graphics::BlendAdditive);
    }
    if (m_Texture->IsAnimated())
        renderer.DrawTextureQuad(m_Texture, quad, m_Texture->GetFrameIndex(static_cast<uint32_t>(m_AnimationTime)), m_Color);
    else if (IsParallelogram(quad))
    {
        // Two triangles map a parallelogram exactly: the unit square carried onto the quad.
        const core::CMatrix3 square(quad[1].X - quad[0].X, quad[1].Y - quad[0].Y, 0.0f, quad[3].X - quad[0].X,
                                        quad[3].Y - quad[0].Y, 0.0f, quad[0].X, quad[0].Y, 1.0f);
        // The matrix sends (0, 0) to quad[0], (1, 0) to quad[1] and (0, 1) to quad[3]. The corner
        // (1, 1) lands on quad[1] + quad[3] - quad[0], which matches quad[2] only because the test
        // above passed.
        context.PushTransform();
        context.MultiplyTransform(square);
        renderer.DrawTextureUvPart(m_Texture, {0.0f, 0.0f, 1.0f, 1.0f}, m_Texture->GetFrameRect(0), m_Color);
        context.PopTransform();
    }
    else
        renderer.DrawTextureQuadPart(m_Texture, quad, m_Texture->GetFrameRect(0), m_Color);
    if (m_Additive)
        context.PopBlendMode();
}

} // namespace vx::anim
