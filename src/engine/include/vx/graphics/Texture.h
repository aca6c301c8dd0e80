#pragma once

#include "vx/res/ImageAssetDesc.h"

#include <cstdint>
#include <memory>

namespace vx::res
{
class CAnimImageAssetDescV3;
}

namespace vx::graphics
{

class CSurface;

// What the engine draws: a surface and the description of which part of it is the image and, for an
// animation, its frames and play sequence. Several textures may share one surface. Sequence items and
// times are milliseconds of the animation clock.
// Textures owned by a shared pointer hand out further owners of themselves (weak_from_this).
class CTexture : public std::enable_shared_from_this<CTexture>
{
public:
    // Where a trimmed animation frame lies inside a destination, and how much of it it covers.
    struct CPlacement
    {
        float m_OffsetX = 0.0f;
        float m_OffsetY = 0.0f;
        float m_ScaleX = 1.0f;
        float m_ScaleY = 1.0f;
    };

    CTexture() = default;
    // Takes one reference on the surface. Without descriptions the texture covers the whole surface
    // with a description of its own. An animation description is the image description too. A
    // description that is not validated yet is validated; one that is not owned is copied first.
    CTexture(CSurface* surface, res::CImageAssetDesc* image, res::CAnimImageAssetDescV3* animation);
    CTexture(const CTexture& other);
    // Shares the other's surface; descriptions that are not owned are shared, owned ones are copied.
    CTexture& operator=(const CTexture& other);
    ~CTexture() { Release(); }

    // Drops the surface reference and the owned description.
    void Release();

    // The initial frame size of an animation, else the image's initial size.
    uint16_t GetWidth() const;
    uint16_t GetHeight() const;

    // The texture rectangle of a sequence item; items outside the sequence use item 0.
    res::CImageAssetDesc::Rect GetFrameRect(int32_t item) const;
    // The sequence item shown at a time; -1 for an empty sequence.
    int32_t GetFrameIndex(uint32_t timeMs) const;
    // Sum of the delays before the item; 0 for items outside the sequence.
    uint32_t GetFrameStartTime(int32_t item) const;
    // The placement of frame n (frames outside the animation use frame 0) in a destination of w x h.
    CPlacement GetFramePlacement(float width, float height, int32_t frame) const;
    // The pixel of the surface's copy under a point of the texture's logical coordinates, or null
    // outside the frame and outside the surface.
    uint8_t* GetPixelAddress(uint32_t x, uint32_t y, int32_t item) const;

    bool IsAnimated() const { return m_Animation != nullptr; }
    // Drawing places its frames through GetFramePlacement.
    bool HasTrimmedFrames() const;

    CSurface* m_Surface = nullptr;
    res::CImageAssetDesc* m_Data = nullptr;
    res::CAnimImageAssetDescV3* m_Animation = nullptr; // the same object as m_Data, or null

private:
    void TakeDescriptions(res::CImageAssetDesc* image, res::CAnimImageAssetDescV3* animation);
    void MakeOwnDescription();
    int32_t ScanForward(int32_t timeMs) const;
    int32_t ScanBackward(int32_t timeMs) const;
};

} // namespace vx::graphics
