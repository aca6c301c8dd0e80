#pragma once

#include "vx/core/Assert.h"
#include "vx/misc/String.h"
#include "vx/res/ResultCodes.h"

#include <cstdint>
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

// Keeps the textures of image assets and the surfaces that are not assets, loads a surface's pixels when
// its device texture is first needed, and keeps device texture memory between two marks by unloading the
// least recently used surfaces. It also holds the list of surfaces with a device texture (head = least
// recently used) and the device's surface limits. Main thread only.
class CGraphicsFactory
{
public:
    static constexpr uint32_t DefaultLowMemoryMark = 0x6000000;  // 96 MiB
    static constexpr uint32_t DefaultHighMemoryMark = 0x8000000; // 128 MiB

    // Surfaces touched are stamped with the time system's frame stamp.
    explicit CGraphicsFactory(const core::CTimeSystem& timeSystem);
    ~CGraphicsFactory();
    CGraphicsFactory(const CGraphicsFactory&) = delete;
    CGraphicsFactory& operator=(const CGraphicsFactory&) = delete;

    // The first texture of the list with the id; on a miss the resource manager is asked, which has no
    // loose assets to give. Null for the empty id.
    graphics::CTexture* GetTexture(const IdString& assetId);

    // A loose surface with its device texture; null when the device cannot hold the size.
    graphics::CSurface* CreateSurface(uint16_t width, uint16_t height, bool renderTarget);
    // Creates and fills a surface's device texture on first use and after an unload.
    Result LoadSurfaceData(graphics::CSurface* surface);
    // Unloads least recently used surfaces until at most the low mark is used. Render targets and
    // surfaces with nothing to restore from stay.
    void TrimMemory();
    // Deletes the surfaces whose last reference went.
    void Update();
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
    uint32_t ReadMaxSurfaceSide(uint32_t& cached, bool width, const char* format);

    const core::CTimeSystem& m_TimeSystem;
    std::vector<std::shared_ptr<graphics::CTexture>> m_Textures;
    std::vector<graphics::CSurface*> m_LooseSurfaces;
    std::vector<graphics::CSurface*> m_DeletionQueue;
    uint32_t m_UsedMemory = 0;
    graphics::CSurface* m_LeastRecent = nullptr;
    graphics::CSurface* m_MostRecent = nullptr;
    uint32_t m_MaxSurfaceWidth = 0; // 0 until read
    uint32_t m_MaxSurfaceHeight = 0;
};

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
