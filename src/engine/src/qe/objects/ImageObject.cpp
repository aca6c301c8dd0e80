/*
 * Shows a texture at a place in the scene, animates it and tests clicks against its pixels.
 * Loading from a record stores only the placement, the id and the flip bits; the texture arrives
 * later through LoadAssets or SetImage, and while it is null drawing and hit testing do nothing.
 * Update advances the animation time, and CurrentFrame turns that time into the frame used by both
 * Draw and HitTest, so a click is tested against the frame being shown.
 */
#include "qe/objects/ImageObject.h"

#include "Placement.h"
#include "qe/Scene.h"
#include "vx/core/TimeGroup.h"
#include "vx/graphics/PixelReadback.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/AlphamasksFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/res/AnimImageAssetDescV3.h"

#include <cstring>
#include <limits>

namespace qe
{

namespace
{

// The BGRA pixel at (x, y) of a frame.
bool ReadPixel(const vx::graphics::CTexture& texture, uint32_t x, uint32_t y, int32_t frame, uint32_t& bgra)
{
    const uint8_t* pixel = vx::graphics::ReadBackPixel(texture, x, y, frame);
    if (!pixel)
        return false;
    // Copying the bytes avoids an unaligned or wrongly typed read. On a little-endian machine the
    // alpha byte lands in the top eight bits, which HitTest relies on.
    std::memcpy(&bgra, pixel, sizeof(bgra));
    return true;
}

} // namespace

CImageObject::CImageObject(CScene& scene) : CPlacedObject(scene) {}

void CImageObject::LoadFromDump(const CObjectRecord& record)
{
    CSceneObject::LoadFromDump(record);
    const SVisualData data = record.GetImageData();
    Place(data);
    m_ImageId = data.assetId;
    m_ImageFlags = (data.flipH ? FlipHorizontally : 0) | (data.flipV ? FlipVertically : 0);
}

bool CImageObject::SetImageId(const vx::IdString& id)
{
    m_ImageId = id;
    // While the scene is closed only the id changes, and a later LoadAssets fetches the texture
    // for it.
    if (GetScene().IsOpen())
        LoadAssets();
    return true;
}

bool CImageObject::SetImage(vx::graphics::CTexture* texture)
{
    if (!GetScene().IsOpen())
        return false;
    m_Texture = texture;
    // A null texture, or one without data, leaves the previous id in place, so the next LoadAssets
    // fetches that image again.
    if (texture && texture->m_Data)
        m_ImageId = texture->m_Data->GetId();
    return true;
}

int32_t CImageObject::GetAnimationLength() const
{
    if (!m_Texture || !m_Texture->m_Animation)
        return 0;
    constexpr int32_t Endless = std::numeric_limits<int32_t>::max(); // a speed of 0 or less never ends it
    // A total of 1000 lasts 500 at speed 2 and 2000 at speed 0.5. The range is checked before the
    // cast below, because converting a double that does not fit an int32_t is undefined.
    const double length = m_Texture->m_Animation->GetSequence().total / double(m_Speed);
    return m_Speed > 0 && length < Endless ? static_cast<int32_t>(length) : Endless;
}

void CImageObject::SetFrame(int32_t frame)
{
    m_AnimationTime = m_Texture ? static_cast<int32_t>(m_Texture->GetFrameStartTime(frame)) : 0;
}

vx::res::Result CImageObject::CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& /*filter*/)
{
    // The id comes from the loaded texture and not from m_ImageId, so an object without a texture
    // reports nothing.
    if (m_Texture && m_Texture->m_Data && !m_Texture->m_Data->GetId().IsEmpty())
        out.push_back(m_Texture->m_Data->GetId());
    return vx::res::ResOk;
}

void CImageObject::Update()
{
    const vx::core::CTimeGroup* clock = GetClock();
    // The clock is null while the scene has no level, and the animation then stands still.
    if (m_Texture && m_Texture->IsAnimated() && !m_Stopped && clock)
        m_AnimationTime += static_cast<int32_t>(static_cast<float>(clock->GetLastDelta()) * m_Speed);
}

bool CImageObject::HitTest(const vx::core::CVector2& point)
{
    if (!m_Texture)
        return false;
    const vx::core::CVector2 offset = LocalOffset(point, m_Position, m_Angle);
    const float width = m_Texture->GetWidth(), height = m_Texture->GetHeight();
    vx::core::CVector2 uv;
    if (!ToSourcePixel(offset, m_Size, width, height, uv))
        return false;
    // A mirrored image is read from its opposite side. With a width of 100, uv.X 0 reads column
    // 99, and uv.X 99.5 gives -0.5, which truncates to column 0.
    const auto x = static_cast<uint32_t>((m_ImageFlags & FlipHorizontally) ? width - uv.X - 1 : uv.X);
    const auto y = static_cast<uint32_t>((m_ImageFlags & FlipVertically) ? height - uv.Y - 1 : uv.Y);
    // A mask that knows the answer decides alone; the pixel is read back only when there is none.
    const vx::res::AlphaHit masked =
        g_AlphamasksFactory ? g_AlphamasksFactory->HitTest(m_Texture, x, y) : vx::res::AlphaHitNone;
    if (masked != vx::res::AlphaHitNone)
        return masked == vx::res::AlphaHitOpaque;
    uint32_t bgra = 0;
    return ReadPixel(*m_Texture, x, y, CurrentFrame(), bgra) && bgra > 0x00FFFFFF; // a non-zero alpha byte
}

int32_t CImageObject::CurrentFrame() const
{
    // The texture must not be null here, so callers check it first. A still image has no frame
    // index and gives -1.
    return m_Texture->IsAnimated() ? m_Texture->GetFrameIndex(static_cast<uint32_t>(m_AnimationTime)) : -1;
}

std::unique_ptr<CSceneObject> CImageObject::Clone() const
{
    return std::make_unique<CImageObject>(*this);
}

bool CImageObject::LoadAssets()
{
    m_Texture = vx::graphics::GetGraphicsFactory()->GetTexture(m_ImageId);
    // The result is dropped: the call matters only for what it does at load time, and objects
    // flagged NotDrawn go without it.
    if (m_Texture && m_Texture->m_Surface && !HasAnyFlag(NotDrawn))
        m_Texture->m_Surface->GetD3DTexture();
    // A missing texture does not count as a failure, since the other methods cope with a null one.
    return true;
}

void CImageObject::Draw(vx::graphics::CRenderer& renderer)
{
    if (!m_Texture)
        return;
    const int32_t frame = CurrentFrame();
    DrawPlaced(renderer, m_Position, m_Size, m_Angle, (m_ImageFlags & FlipHorizontally) != 0,
               (m_ImageFlags & FlipVertically) != 0, [&](const vx::graphics::CFloatRect& rect) {
                   renderer.DrawTexture(m_Texture, rect, frame, m_Color);
               });
}

} // namespace qe
