#pragma once

#include "vx/fs/FileData.h"
#include "vx/graphics/PixelRect.h"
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

namespace vx::mt
{
class CThreadPool;
}

namespace vx::res
{
class CAnimImageAssetDescV3;
class CImageAssetDesc;
} // namespace vx::res

namespace vx::graphics
{

class CPictureDecoder;
class CSurface;
class CTexture;

// The resource factory of "Image", "AnimatedImage", "AnimatedImage.2", "AnimatedImage.3" and "Atlas": keeps
// the textures of image assets and the surfaces that are not assets, loads a surface's pixels when
// its device texture is first needed, and keeps device texture memory between two marks by unloading the
// least recently used surfaces. It also holds the list of surfaces with a device texture (head = least
// recently used) and the device's surface limits. Main thread only.
class CGraphicsFactory final : public res::CResourceFactory
{
public:
    static constexpr uint32_t DefaultLowMemoryMark = 0x6000000;  // 96 MiB
    static constexpr uint32_t DefaultHighMemoryMark = 0x8000000; // 128 MiB

    // Surfaces touched are stamped with the time system's frame stamp.
    explicit CGraphicsFactory(const core::CTimeSystem& timeSystem);
    ~CGraphicsFactory() override;

    // The atlas of an image and the base image of an "AnimatedImage.3".
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    // Makes the asset's texture over a surface of its own (pixels loaded on first use), over its atlas's
    // surface, or over its base image's surface. The descriptor is an owned copy of the package record;
    // an incomplete size or format is read from the first block into that copy.
    res::Result OnNewResource(const res::CAssetRecordView& record,
                              std::unique_ptr<res::CAssetData> data) override;
    bool HasResource(const IdString& assetId) const override;
    std::unique_ptr<res::CXmlAssetDesc> CreateAssetDesc(const IdString& assetId, const IdString& profile,
                                                        const IdString& typeName) override;
    // Drops the first texture with the id; its surface lives on while other textures share it.
    res::Result ReleaseResource(const IdString& assetId) override;
    res::Result ReleaseAll() override;

    // The first texture of the list with the id; on a miss the resource manager is asked, which has no
    // loose assets to give. Null for the empty id.
    CTexture* GetTexture(const IdString& assetId);
    // The same texture with its owner, for holders that must outlive the texture's package.
    std::shared_ptr<CTexture> GetTextureShared(const IdString& assetId);

    // A loose surface with its device texture; null when the device cannot hold the size.
    CSurface* CreateSurface(uint16_t width, uint16_t height, bool renderTarget);
    // The same for the size, format and flags of a descriptor, whose copy the surface keeps as owner.
    CSurface* CreateSurfaceForDescriptor(const res::CImageAssetDesc& desc);
    // Creates and fills a surface's device texture on first use and after an unload.
    res::Result LoadSurfaceData(CSurface* surface);
    // Between these two, the first use of an asset's surface queues its picture's decode on the pool and
    // answers ResNotLoaded instead of loading; its next use after the end uploads the decoded pixels. A
    // widget tree asked to make its textures resident in between has its pictures decoded in parallel
    // while the caller goes on. The pool must outlive the factory.
    void BeginDecodingAhead(mt::CThreadPool& pool);
    void EndDecodingAhead();
    // Unloads least recently used surfaces until at most the low mark is used. Render targets and
    // surfaces with nothing to restore from stay.
    void TrimMemory();
    // Deletes the surfaces whose last reference went.
    void Update() override;
    void UnloadAllSurfaces();
    // Only render targets, whose device textures do not survive a device reset.
    void UnloadRenderTargets();

    // A surface whose reference count reached zero; deleted at the next Update.
    void QueueForDeletion(CSurface* surface);
    // Counts a device texture's bytes in or out; reaching the high mark trims.
    void AddUsedMemory(uint32_t bytes);
    void RemoveUsedMemory(uint32_t bytes) { m_UsedMemory -= bytes; }

    // The device's maximum surface size, read and logged the first time each is needed; 0 = unlimited.
    uint32_t GetMaxSurfaceWidth();
    uint32_t GetMaxSurfaceHeight();

    // The least-recently-used list.
    void MoveToMostRecent(CSurface* surface);
    void Unlink(CSurface* surface);
    CSurface* GetLeastRecent() const { return m_LeastRecent; }
    CSurface* GetMostRecent() const { return m_MostRecent; }
    uint32_t GetFrameTimeStamp() const;

    const std::vector<std::shared_ptr<CTexture>>& GetTextures() const { return m_Textures; }
    const std::vector<CSurface*>& GetLooseSurfaces() const { return m_LooseSurfaces; }
    uint32_t GetUsedMemory() const { return m_UsedMemory; }

    uint32_t m_LowMemoryMark = DefaultLowMemoryMark;
    uint32_t m_HighMemoryMark = DefaultHighMemoryMark;

private:
    template <typename Filter> void UnloadSurfaces(Filter filter);
    // Reads a missing image size or format from the asset's first block into the descriptor.
    res::Result CompleteImageSize(res::CImageAssetDesc& desc, const fs::CFileData& block) const;
    // A surface for an asset with its own file, owned by a copy of the descriptor that lives as long as
    // the surface (textures over it may outlive the asset that made it).
    CSurface* MakeSurface(const res::CImageAssetDesc& desc);
    // Step 4 of LoadSurfaceData: the owning asset's pixels from its package.
    res::Result LoadAssetPixels(CSurface* surface);
    res::Result QueueAssetPixels(const CSurface* surface);
    // Creates the device texture and fills it with the picture decoded ahead; ResNotFound when that
    // decode failed.
    res::Result UploadDecodedAhead(CSurface* surface);
    uint32_t ReadMaxSurfaceSide(uint32_t& cached, bool width, const char* format);

    const core::CTimeSystem& m_TimeSystem;
    std::vector<std::shared_ptr<CTexture>> m_Textures;
    std::vector<CSurface*> m_LooseSurfaces;
    std::vector<CSurface*> m_DeletionQueue;
    std::map<const CSurface*, std::unique_ptr<res::CImageAssetDesc>> m_SurfaceOwners;
    uint32_t m_UsedMemory = 0;
    CSurface* m_LeastRecent = nullptr;
    CSurface* m_MostRecent = nullptr;
    std::unique_ptr<CPictureDecoder> m_Decoder; // made by the first BeginDecodingAhead
    bool m_DecodingAhead = false;
    uint32_t m_MaxSurfaceWidth = 0; // 0 until read
    uint32_t m_MaxSurfaceHeight = 0;
};

} // namespace vx::graphics

namespace vx::graphics
{
// Empty, owned descriptors of type "Image" and "AnimatedImage.3" for images built in code.
std::unique_ptr<res::CImageAssetDesc> MakeImageDescriptor();
std::unique_ptr<res::CAnimImageAssetDescV3> MakeAnimatedImageDescriptor();
// An owned "Image" descriptor of a rectangle of the surface (its size and format as the picture's), not
// validated: a texture over a loose surface with it shows that part, as effects and video do.
std::unique_ptr<res::CImageAssetDesc> MakeSurfaceDescriptor(const CSurface& surface, const CPixelRect& rect);
} // namespace vx::graphics

// Set by the application after construction, cleared at shutdown.
extern vx::graphics::CGraphicsFactory* g_GraphicsFactory;

namespace vx::graphics
{
inline CGraphicsFactory* GetGraphicsFactory()
{
    VX_ASSERT(g_GraphicsFactory != 0);
    return g_GraphicsFactory;
}
} // namespace vx::graphics
