#pragma once

#include "qe/objects/PlacedObject.h"

#include <cstdint>

namespace vx::graphics
{
class CTexture;
}

namespace qe
{

// A picture, possibly an animation, drawn turned and flipped about its centre and tinted by its colour. Its
// texture comes from the graphics factory while its scene's assets are loaded.
class CImageObject : public CPlacedObject
{
public:
    static constexpr uint8_t FlipHorizontally = 1;
    static constexpr uint8_t FlipVertically = 2;

    explicit CImageObject(CScene& scene);

    // The base step, then the placement, colour, image id and flips of the record.
    void LoadFromDump(const CObjectRecord& record) override;

    // The bound texture; null until the assets are loaded.
    vx::graphics::CTexture* GetImage() const { return m_Texture; }
    // Takes the id; in an open scene the texture is loaded at once.
    virtual bool SetImageId(const vx::IdString& id);
    // Binds a texture (null allowed) and takes its asset id; false, changing nothing, while the scene is not
    // open.
    virtual bool SetImage(vx::graphics::CTexture* texture);
    const vx::IdString& GetImageId() const { return m_ImageId; }
    // The animation's length over the speed, in whole ms; 0 without texture or for a still one.
    int32_t GetAnimationLength() const;
    // The animation time of frame n's start; 0 without texture.
    void SetFrame(int32_t frame);

    vx::res::Result CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter) override;
    // Advances the animation by the level clock's last delta times the speed.
    void Update() override;
    // On an opaque pixel of the current frame: the alpha masks decide when they know the image, else the
    // pixel's alpha. A side of the object of 0 or less never hits.
    bool HitTest(const vx::core::CVector2& point) override;
    ObjectType GetType() const override { return ObjectType::Image; }
    std::unique_ptr<CSceneObject> Clone() const override;
    // Binds the texture of the image id; a visible object's surface is made resident. Always ready.
    bool LoadAssets() override;
    void UnloadAssets() override { m_Texture = nullptr; }

    uint8_t m_ImageFlags = 0;
    int32_t m_AnimationTime = 0; // ms into the texture's frame animation
    float m_Speed = 1.0f;
    bool m_Stopped = false;

protected:
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    // The frame of the animation time; -1 for a still texture.
    int32_t CurrentFrame() const;

    vx::graphics::CTexture* m_Texture = nullptr;
    vx::IdString m_ImageId;
};

} // namespace qe
