#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/Assert.h"
#include "vx/misc/String.h"
#include "vx/res/ResourceFactory.h"
#include "vx/res/ResultCodes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vx::core
{
class CTimeSystem;
}

namespace vx::graphics
{
class CSurface;
class CTexture;
} // namespace vx::graphics

namespace vx::res
{

class CImageAssetDesc;

// The resource factory of "Image", "AnimatedImage", "AnimatedImage.2", "AnimatedImage.3" and "Atlas": keeps
// the textures of image assets and the surfaces that are not assets, loads a surface's pixels when
// its device texture is first needed, and keeps device texture memory between two marks by unloading the
// least recently used surfaces. It also holds the list of surfaces with a device texture (head = least
// recently used) and the device's surface limits. Main thread only.
class CGraphicsFactory final : public CResourceFactory
{
public:
    static constexpr uint32_t DefaultLowMemoryMark = 0x6000000;  // 96 MiB
    static constexpr uint32_t DefaultHighMemoryMark = 0x8000000; // 128 MiB

    // Surfaces touched are stamped with the time system's frame stamp.
    explicit CGraphicsFactory(const core::CTimeSystem& timeSystem);
    ~CGraphicsFactory() override;

    // The atlas of an image and the base image of an "AnimatedImage.3".
    Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    // Makes the asset's texture over a surface of its own (pixels loaded on first use), over its atlas's
    // surface, or over its base image's surface. The descriptor is an owned copy of the package record;
    // an incomplete size or format is read from the first block into that copy.
    Result OnNewResource(const CAssetRecordView& record, std::unique_ptr<CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override;
    std::unique_ptr<CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                   const IdString& typeName) override;
    // Drops the first texture with the id; its surface lives on while other textures share it.
    Result ReleaseResource(const IdString& assetId) override;
    Result ReleaseAll() override;

    // The first texture of the list with the id; on a miss the resource manager is asked, which has no
    // loose assets to give. Null for the empty id.
    graphics::CTexture* GetTexture(const IdString& assetId);
    // The same texture with its owner, for holders that must outlive the texture's package.
    std::shared_ptr<graphics::CTexture> GetTextureShared(const IdString& assetId);

    // A loose surface with its device texture; null when the device cannot hold the size.
    graphics::CSurface* CreateSurface(uint16_t width, uint16_t height, bool renderTarget);
    // The same for the size, format and flags of a descriptor, whose copy the surface keeps as owner.
    graphics::CSurface* CreateSurfaceForDescriptor(const CImageAssetDesc& desc);
    // Creates and fills a surface's device texture on first use and after an unload.
    Result LoadSurfaceData(graphics::CSurface* surface);
    // Unloads least recently used surfaces until at most the low mark is used. Render targets and
    // surfaces with nothing to restore from stay.
    void TrimMemory();
    // Deletes the surfaces whose last reference went.
    void Update() override;
    void UnloadAllSurfaces();
    // Only render targets, whose device textures do not survive a device reset.
    void UnloadRenderTargets();

    // A surface whose reference count reached zero; deleted at the next Update.
    void QueueForDeletion(graphics::CSurface* surface);
    // Counts a device texture's bytes in or out; reaching the high mark trims.
    void AddUsedMemory(uint32_t bytes);
    void RemoveUsedMemory(uint32_t bytes) { m_UsedMemory -= bytes; }

    // The device's maximum surface size, read and logged the first time each is needed; 0 = unlimited.
    uint32_t GetMaxSurfaceWidth();
    uint32_t GetMaxSurfaceHeight();

    // The least-recently-used list.
    void MoveToMostRecent(graphics::CSurface* surface);
    void Unlink(graphics::CSurface* surface);
    graphics::CSurface* GetLeastRecent() const { return m_LeastRecent; }
    graphics::CSurface* GetMostRecent() const { return m_MostRecent; }
    uint32_t GetFrameTimeStamp() const;

    const std::vector<std::shared_ptr<graphics::CTexture>>& GetTextures() const { return m_Textures; }
    const std::vector<graphics::CSurface*>& GetLooseSurfaces() const { return m_LooseSurfaces; }
    uint32_t GetUsedMemory() const { return m_UsedMemory; }

    uint32_t m_LowMemoryMark = DefaultLowMemoryMark;
    uint32_t m_HighMemoryMark = DefaultHighMemoryMark;

private:
    template <typename Filter> void UnloadSurfaces(Filter filter);
    // Reads a missing image size or format from the asset's first block into the descriptor.
    Result CompleteImageSize(CImageAssetDesc& desc, const fs::CFileData& block) const;
    // A surface for an asset with its own file, owned by a copy of the descriptor that lives as long as
    // the surface (textures over it may outlive the asset that made it).
    graphics::CSurface* MakeSurface(const CImageAssetDesc& desc);
    // Step 4 of LoadSurfaceData: the owning asset's pixels from its package.
    Result LoadAssetPixels(graphics::CSurface* surface);
    uint32_t ReadMaxSurfaceSide(uint32_t& cached, bool width, const char* format);

    const core::CTimeSystem& m_TimeSystem;
    std::vector<std::shared_ptr<graphics::CTexture>> m_Textures;
    std::vector<graphics::CSurface*> m_LooseSurfaces;
    std::vector<graphics::CSurface*> m_DeletionQueue;
    std::map<const graphics::CSurface*, std::unique_ptr<CImageAssetDesc>> m_SurfaceOwners;
    uint32_t m_UsedMemory = 0;
    graphics::CSurface* m_LeastRecent = nullptr;
    graphics::CSurface* m_MostRecent = nullptr;
    uint32_t m_MaxSurfaceWidth = 0; // 0 until read
    uint32_t m_MaxSurfaceHeight = 0;
};

} // namespace vx::res

namespace vx::res
{
class CAnimImageAssetDescV3;

// Empty, owned descriptors of type "Image" and "AnimatedImage.3" for images built in code.
std::unique_ptr<CImageAssetDesc> MakeImageDescriptor();
std::unique_ptr<CAnimImageAssetDescV3> MakeAnimatedImageDescriptor();
} // namespace vx::res

// Set by the application after construction, cleared at shutdown.
extern vx::res::CGraphicsFactory* g_GraphicsFactory;

namespace vx::res
{
inline CGraphicsFactory* GetGraphicsFactory()
{
    VX_ASSERT(g_GraphicsFactory != 0);
    return g_GraphicsFactory;
}
} // namespace vx::res
