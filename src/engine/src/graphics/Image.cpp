/*
 * Holds a texture together with the state needed to draw it: timer, optional source rectangle,
 * scale, colour and flags. Construction from a texture or asset id ends in Reset, which decides by
 * the texture whether a timer is needed. Draw then chooses among four renderer calls, depending on
 * whether there is a source rectangle and whether tiling is on. An image without a texture is
 * allowed: it draws nothing and reports an empty size.
 */
#include "vx/graphics/Image.h"

#include "vx/core/TimeSystem.h"
#include "vx/core/Timer.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/FloatToInt.h"

namespace vx::graphics
{

namespace
{

// Without a graphics factory the lookup gives null, and the image is simply created without a
// texture.
CTexture* FindTexture(const IdString& imageAssetId)
{
    CGraphicsFactory* factory = GetGraphicsFactory();
    return factory ? factory->GetTexture(imageAssetId) : nullptr;
}

} // namespace

CImage::CImage(const IdString& imageAssetId) : CImage(FindTexture(imageAssetId)) {}

CImage::CImage(CTexture* texture) : m_Texture(texture)
{
    Reset();
}

// The source rectangle is cloned because each image owns its own, so changing it in the copy
// leaves the original alone.
CImage::CImage(const CImage& other)
    : m_Timer(other.m_Timer), m_Texture(other.m_Texture), m_Rect(other.m_Rect),
      m_SourceRect(other.m_SourceRect ? std::make_unique<CPixelRect>(*other.m_SourceRect) : nullptr),
      m_Transform(other.m_Transform), m_Scale(other.m_Scale), m_Color(other.m_Color), m_Flags(other.m_Flags)
{
}

CImage& CImage::operator=(const CImage& other)
{
    if (this == &other)
    {
        return *this;
    }
    m_Timer = other.m_Timer;
    m_Texture = other.m_Texture;
    m_Rect = other.m_Rect;
    m_SourceRect = other.m_SourceRect ? std::make_unique<CPixelRect>(*other.m_SourceRect) : nullptr;
    m_Transform = other.m_Transform;
    m_Scale = other.m_Scale;
    m_Color = other.m_Color;
    m_Flags = other.m_Flags;
    return *this;
}

CImage::~CImage() = default;

// Restarts animation and drawing state. An existing timer is rewound and returned to normal speed
// instead of being replaced, while a still or absent texture gives its timer up. Without a texture
// the remaining fields keep their values, and the source rectangle is kept in either case.
void CImage::Reset()
{
    if (m_Texture && m_Texture->IsAnimated())
    {
        if (m_Timer)
        {
            m_Timer->SetTotal(0);
            m_Timer->SetSpeed(1.0f);
        }
        else
        {
            m_Timer.Reset(core::CTimeSystem::Instance().CreateTimer(nullptr));
        }
    }
    else
    {
        m_Timer.Release();
    }
    if (!m_Texture)
    {
        return;
    }
    m_Transform.SetIdentity();
    m_Scale = 1.0f;
    m_Color = core::CColor();
    // Cleared first because ApplyDefaultSize fills in only sides that are exactly 0.
    m_Rect = {};
    ApplyDefaultSize();
    m_Flags = 0;
}

CImage::CSize CImage::GetSize(const CImage& image)
{
    if (!image.m_Texture)
    {
        return {};
    }
    return {image.m_Texture->GetWidth(), image.m_Texture->GetHeight()};
}

void CImage::ApplyDefaultSize()
{
    if (!m_Texture)
    {
        return;
    }
    // Each side is defaulted on its own: a rectangle of 0 x 20 takes the texture's width and keeps
    // 20 as its height.
    if (m_Rect.m_Width == 0.0f)
    {
        m_Rect.m_Width = m_Texture->GetWidth();
    }
    if (m_Rect.m_Height == 0.0f)
    {
        m_Rect.m_Height = m_Texture->GetHeight();
    }
}

void CImage::SetSourceRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Draw prefers a source rectangle to animation frames, so setting one on an animated texture
    // would stop it from showing its frames.
    if (m_Texture && m_Texture->IsAnimated())
    {
        return;
    }
    // A value of -1 for either side removes the rectangle, and the whole texture is drawn again.
    if (width == -1 || height == -1)
    {
        m_SourceRect.reset();
        return;
    }
    m_SourceRect =
        std::make_unique<CPixelRect>(CPixelRect{static_cast<int16_t>(x), static_cast<int16_t>(y),
                                                static_cast<int16_t>(width), static_cast<int16_t>(height)});
}

CPixelRect CImage::GetSourceRect() const
{
    if (m_SourceRect)
    {
        return *m_SourceRect;
    }
    if (!m_Texture || !m_Texture->m_Surface)
    {
        return {};
    }
    // The frame rectangle holds left, top, right and bottom as fractions of the surface. On a
    // surface 256 wide, 0.25 to 0.75 gives x 64 and width 128.
    const CUvRect rect = m_Texture->GetFrameRect(0);
    const float width = m_Texture->m_Surface->GetWidth();
    const float height = m_Texture->m_Surface->GetHeight();
    return {static_cast<int16_t>(width * rect[0]), static_cast<int16_t>(height * rect[1]),
            static_cast<int16_t>((rect[2] - rect[0]) * width),
            static_cast<int16_t>((rect[3] - rect[1]) * height)};
}

void CImage::Draw(CRenderer& renderer, const CFloatRect& destination, const core::CMatrix3& transform) const
{
    if (!m_Texture)
    {
        return;
    }
    // The scale changes only the size; the top left corner stays where the caller put it.
    CFloatRect rect = {destination.m_X, destination.m_Y, destination.m_Width * m_Scale,
                       destination.m_Height * m_Scale};
    // This test comes before PushTransform, so that returning early leaves the transform stack
    // balanced.
    if (rect.m_Width == 0.0f || rect.m_Height == 0.0f)
    {
        return;
    }
    renderer.PushTransform();
    renderer.GetContext().MultiplyTransform(transform);
    if ((m_Flags & FlagWholePixels) != 0)
    {
        const auto whole = [](float value) { return static_cast<float>(misc::SaturateToInt32(value, 0)); };
        // Fractions are removed in the rectangle's own coordinates, so a transform with a
        // fractional offset can still place it between pixels.
        rect = {whole(rect.m_X), whole(rect.m_Y), whole(rect.m_Width), whole(rect.m_Height)};
    }
    const bool tiled = (m_Flags & FlagTiled) != 0;
    if (m_SourceRect)
    {
        if (tiled)
        {
            renderer.DrawTexturePixelPartTiled(m_Texture, rect, *m_SourceRect, m_Color);
        }
        else
        {
            renderer.DrawTexturePart(m_Texture, rect, *m_SourceRect, m_Color);
        }
    }
    else
    {
        // The timer's total selects the frame of an animated texture; a still one uses frame 0.
        const int32_t frame = m_Texture->IsAnimated() && m_Timer
                                  ? m_Texture->GetFrameIndex(static_cast<uint32_t>(m_Timer->GetTotal()))
                                  : 0;
        if (tiled)
        {
            renderer.DrawTextureTiled(m_Texture, rect, frame, m_Color);
        }
        else
        {
            renderer.DrawTexture(m_Texture, rect, frame, m_Color);
        }
    }
    renderer.PopTransform();
}

res::Result CImage::CollectDependencies(std::vector<IdString>& out, const IdString&)
{
    // A texture without a descriptor adds nothing, and the result is ResOk either way.
    if (m_Texture && m_Texture->m_Data)
    {
        out.push_back(m_Texture->m_Data->GetId());
    }
    return res::ResOk;
}

} // namespace vx::graphics
