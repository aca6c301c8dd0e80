/*
 * Finds textures by asset id and keeps device surfaces within a memory budget. Surfaces form a
 * list from least to most recently used; once AddUsedMemory reaches the high mark, TrimMemory
 * walks that list from its old end and releases device objects until usage is down to the low
 * mark. Deletion is deferred: QueueForDeletion notes the pointer and Update deletes it.
 * LoadSurfaceData recreates a released surface where its content needs no asset file.
 */
#include "vx/res/factories/GraphicsFactory.h"

#include "vx/core/Log.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/res/ResourceManager.h"

#include <algorithm>

vx::res::CGraphicsFactory* g_GraphicsFactory = nullptr;

namespace vx::res
{
using graphics::CSurface;

namespace
{

// Result of a reload that could not fill the device texture again.
constexpr Result s_ReloadFailed = 0x80000000;

// Nothing to fill the surface from once unloaded: no asset file, no own copy, no path.
bool IsRestorable(const CSurface& surface)
{
    return !surface.GetSourceFile().IsEmpty() || (surface.GetFlags() & CSurface::FlagOwnPixels) != 0 ||
           !surface.GetSourcePath().IsEmpty();
}

} // namespace

CGraphicsFactory::CGraphicsFactory(const core::CTimeSystem& timeSystem) : m_TimeSystem(timeSystem) {}

CGraphicsFactory::~CGraphicsFactory()
{
    // Textures are dropped before Update, so surfaces queued while they are destroyed are still
    // deleted.
    m_Textures.clear();
    Update();
}

graphics::CTexture* CGraphicsFactory::GetTexture(const IdString& assetId)
{
    if (assetId.IsEmpty())
    {
        return nullptr;
    }
    for (const std::shared_ptr<graphics::CTexture>& texture : m_Textures)
    {
        if (texture->m_Data && texture->m_Data->GetId() == assetId)
        {
            return texture.get();
        }
    }
    // A miss requests the load but returns null even if the asset arrives at once, so the caller
    // has to ask again later.
    VX_ASSERT(g_ResourceManager != 0);
    if (g_ResourceManager)
    {
        g_ResourceManager->LoadAsset(assetId);
    }
    return nullptr;
}

CSurface* CGraphicsFactory::CreateSurface(uint16_t width, uint16_t height, bool renderTarget)
{
    auto surface = std::make_unique<CSurface>(width, height, renderTarget ? CSurface::FlagRenderTarget : 0);
    if (surface->Create() != ResOk)
    {
        return nullptr;
    }
    // The list holds plain pointers and takes only surfaces whose Create succeeded; Update removes
    // the entry when the surface is deleted.
    m_LooseSurfaces.push_back(surface.get());
    return surface.release();
}

Result CGraphicsFactory::LoadSurfaceData(CSurface* surface)
{
    if (!surface)
    {
        return ResNoData;
    }
    if ((surface->GetFlags() & CSurface::FlagOwnPixels) != 0)
    {
        const Result created = surface->Create();
        if (created != ResOk)
        {
            return created;
        }
        // Create gives an empty device surface, so the kept pixels have to be uploaded again after
        // it.
        return surface->UploadPixels() ? ResOk : s_ReloadFailed;
    }
    if (surface->GetSourceFile().IsEmpty())
    {
        // Render targets and loose surfaces start empty after every restore.
        return surface->Create();
    }
    // The content has to come from the source file, so nothing is created here and the caller is
    // told to load it.
    return ResNotLoaded;
}

void CGraphicsFactory::TrimMemory()
{
    Update();
    for (CSurface* surface = m_LeastRecent; surface && m_UsedMemory > m_LowMemoryMark;)
    {
        // Read before the release, which may unlink this surface and clear its links.
        CSurface* const next = surface->m_MoreRecent;
        // Render targets are passed over because LoadSurfaceData could only bring them back empty.
        // Skipped surfaces still count as used memory, so the walk can end above the low mark.
        if (!surface->IsRenderTarget() && IsRestorable(*surface))
        {
            surface->m_Flags |= CSurface::FlagEvicted;
            surface->ReleaseDeviceObjects();
        }
        surface = next;
    }
}

void CGraphicsFactory::Update()
{
    for (CSurface* surface : m_DeletionQueue)
    {
        // A loose surface must leave the list before it is deleted, or UnloadSurfaces would visit
        // a dangling pointer. Surfaces held by textures are simply not found here.
        const auto loose = std::find(m_LooseSurfaces.begin(), m_LooseSurfaces.end(), surface);
        if (loose != m_LooseSurfaces.end())
        {
            m_LooseSurfaces.erase(loose);
        }
        delete surface;
    }
    m_DeletionQueue.clear();
}

template <typename Filter> void CGraphicsFactory::UnloadSurfaces(Filter filter)
{
    // Texture surfaces and loose surfaces are kept in separate places, so both are visited. Only
    // device objects go; the surface objects and their list entries stay.
    for (const std::shared_ptr<graphics::CTexture>& texture : m_Textures)
    {
        if (texture->m_Surface && filter(*texture->m_Surface))
        {
            texture->m_Surface->ReleaseDeviceObjects();
        }
    }
    for (CSurface* surface : m_LooseSurfaces)
    {
        if (filter(*surface))
        {
            surface->ReleaseDeviceObjects();
        }
    }
}

void CGraphicsFactory::UnloadAllSurfaces()
{
    UnloadSurfaces([](const CSurface&) { return true; });
}

void CGraphicsFactory::UnloadRenderTargets()
{
    UnloadSurfaces([](const CSurface& surface) { return surface.IsRenderTarget(); });
}

void CGraphicsFactory::QueueForDeletion(CSurface* surface)
{
    // A surface queued twice would be deleted twice by Update.
    if (std::find(m_DeletionQueue.begin(), m_DeletionQueue.end(), surface) == m_DeletionQueue.end())
    {
        m_DeletionQueue.push_back(surface);
    }
}

void CGraphicsFactory::AddUsedMemory(uint32_t bytes)
{
    m_UsedMemory += bytes;
    if (m_UsedMemory >= m_HighMemoryMark)
    {
        TrimMemory();
    }
}

uint32_t CGraphicsFactory::ReadMaxSurfaceSide(uint32_t& cached, bool width, const char* format)
{
    // Zero means not read yet; after the first call the device caps are not consulted again unless
    // they gave 0.
    if (cached == 0)
    {
        const platform::gfx::Caps& caps = graphics::CD3D9DeviceHolder::Instance().m_Caps;
        cached = width ? caps.maxTextureWidth : caps.maxTextureHeight;
        VX_LOG("graphics", core::LogInfo, format, static_cast<int>(cached));
    }
    return cached;
}

uint32_t CGraphicsFactory::GetMaxSurfaceWidth()
{
    return ReadMaxSurfaceSide(m_MaxSurfaceWidth, true, "Max surface width: %d");
}

uint32_t CGraphicsFactory::GetMaxSurfaceHeight()
{
    return ReadMaxSurfaceSide(m_MaxSurfaceHeight, false, "Max surface height: %d");
}

void CGraphicsFactory::Unlink(CSurface* surface)
{
    // A surface alone in the list has no neighbours and is recognised only by being m_LeastRecent.
    // At either end of the list the head or tail pointer is changed in place of the missing
    // neighbour's link.
    const bool linked = surface->m_LessRecent || surface->m_MoreRecent || m_LeastRecent == surface;
    if (!linked)
    {
        return;
    }
    (surface->m_LessRecent ? surface->m_LessRecent->m_MoreRecent : m_LeastRecent) = surface->m_MoreRecent;
    (surface->m_MoreRecent ? surface->m_MoreRecent->m_LessRecent : m_MostRecent) = surface->m_LessRecent;
    surface->m_LessRecent = nullptr;
    surface->m_MoreRecent = nullptr;
}

void CGraphicsFactory::MoveToMostRecent(CSurface* surface)
{
    // Unlinking first makes this work for new and listed surfaces alike: in A, B, C, touching A
    // gives B, C, A.
    Unlink(surface);
    surface->m_LessRecent = m_MostRecent;
    (m_MostRecent ? m_MostRecent->m_MoreRecent : m_LeastRecent) = surface;
    m_MostRecent = surface;
}

uint32_t CGraphicsFactory::GetFrameTimeStamp() const
{
    return m_TimeSystem.GetFrameTimeStamp();
}

} // namespace vx::res
