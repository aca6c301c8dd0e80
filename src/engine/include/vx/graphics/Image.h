#pragma once

#include "vx/core/Color.h"
#include "vx/core/Matrix3.h"
#include "vx/core/TimerHandle.h"
#include "vx/graphics/FloatRect.h"
#include "vx/graphics/PixelRect.h"
#include "vx/res/AssetDependencies.h"

#include <cstdint>
#include <memory>

namespace vx::graphics
{

class CRenderer;
class CTexture;

// The drawable form of an image asset: a texture with a destination rectangle, an optional source
// rectangle in surface pixels, a transform, a scale, a colour and, for animations, a clock in the time
// system's root group.
class CImage : public res::IAssetDependencies
{
public:
    enum Flags : uint32_t
    {
        FlagTiled = 0x1,
        FlagWholePixels = 0x2, // position and size truncated to integers
    };

    struct CSize
    {
        uint16_t m_Width = 0;
        uint16_t m_Height = 0;

        bool operator==(const CSize&) const = default;
    };

    // The graphics factory's texture of the image asset, or none.
    explicit CImage(const IdString& imageAssetId);
    // The texture is borrowed and may be null.
    explicit CImage(CTexture* texture);
    // Copies clone the clock and the source rectangle.
    CImage(const CImage& other);
    CImage& operator=(const CImage& other);
    ~CImage() override;

    // After the texture changed: the clock restarts (animations) or goes, and every setting but the source
    // rectangle returns to its default.
    void Reset();

    // The texture size of the image; (0, 0) without a texture.
    static CSize GetSize(const CImage& image);
    // A zero width or height becomes the texture's.
    void ApplyDefaultSize();
    // Ignored for animations; a width or height of -1 removes the rectangle.
    void SetSourceRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // The source rectangle, else the first frame's or the image's rectangle in surface pixels.
    CPixelRect GetSourceRect() const;
    // Usually with the image's own rectangle and transform.
    void Draw(CRenderer& renderer, const CFloatRect& destination, const core::CMatrix3& transform) const;

    // The id of the texture's description; nothing without a texture.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    core::CTimerHandle m_Timer; // only for animated textures
    CTexture* m_Texture = nullptr;
    CFloatRect m_Rect;
    std::unique_ptr<CPixelRect> m_SourceRect;
    core::CMatrix3 m_Transform;
    float m_Scale = 1.0f;
    core::CColor m_Color;
    uint32_t m_Flags = 0;
};

} // namespace vx::graphics
