/*
 * Owns textures and the surfaces behind them, and fills, evicts and frees those surfaces.
 * OnNewResource turns an asset record into a CTexture over a new surface or one shared with
 * another texture. Pixels come later through LoadSurfaceData, from the surface's own copy, a file
 * or the asset's data, which can be decoded ahead on a thread pool. A list ordered by last use
 * tells TrimMemory what to evict first once memory use reaches the high mark. Surfaces handed out
 * are deleted in two steps: QueueForDeletion notes them, Update deletes them along with their
 * descriptors.
 */
#include "vx/graphics/factories/GraphicsFactory.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/ImageTexture.h"
#include "vx/graphics/PictureDecoder.h"
#include "vx/graphics/PvrContainer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/imagelib/ImageLib.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ImageAssetDesc.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"

#include <algorithm>
#include <cstring>

vx::graphics::CGraphicsFactory* g_GraphicsFactory = nullptr;

namespace vx::graphics
{
namespace
{

// Result of a reload that could not fill the device texture again.
constexpr res::Result s_ReloadFailed = 0x80000000;

constexpr char s_InvalidAsset[] = "CGraphicsFactory::OnNewResource called with invalid asset: ";

// The type names in registration order; OnNewResource receives the index.
enum TypeIndex : size_t
{
    TypeImage,
    TypeAnimatedImage,
    TypeAnimatedImage2,
    TypeAnimatedImage3,
    TypeAtlas,
};

CPathString FileNameOf(const res::CImageAssetDesc& desc)
{
    return CPathString(misc::Utf8ToWide(desc.GetFirstFile().Text()));
}

std::span<const uint8_t> BytesOf(const fs::CFileData& block)
{
    return {block.data, block.size};
}

// The decoded picture's first frame as the surface's top level. Sizes that differ copy the overlap row by
// row and leave the rest zero.
void UploadDecoded(CSurface& surface, const imagelib::CDecodedImage& decoded, const IdString& assetId)
{
    const uint32_t width = surface.GetWidth();
    const uint32_t height = surface.GetHeight();
    if (decoded.GetWidth() == width && decoded.GetHeight() == height)
    {
        surface.Upload(decoded.GetPixels());
        return;
    }
    VX_LOG(res::ResLog, misc::LogWarning, "Image \"%s\" decodes to %u x %u for a surface of %u x %u",
           assetId.CStr(), decoded.GetWidth(), decoded.GetHeight(), width, height);
    // Four bytes per pixel. A 6 x 2 picture on a 4 x 4 surface copies two rows of 16 bytes,
    // stepping 24 bytes in the source and 16 in the target; the last two columns are cut off and
    // rows 2 and 3 stay zero.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    const size_t rowBytes = size_t(std::min(width, decoded.GetWidth())) * 4;
    for (uint32_t y = 0; y < std::min(height, decoded.GetHeight()); ++y)
        std::memcpy(&pixels[size_t(y) * width * 4], decoded.GetPixels() + size_t(y) * decoded.GetWidth() * 4,
                    rowBytes);
    surface.Upload(pixels.data());
}

// Nothing to fill the surface from once unloaded: no asset file, no own copy, no path.
bool IsRestorable(const CSurface& surface)
{
    return !surface.GetSourceFile().IsEmpty() || (surface.GetFlags() & CSurface::FlagOwnPixels) != 0 ||
           !surface.GetSourcePath().IsEmpty();
}

} // namespace

CGraphicsFactory::CGraphicsFactory(const core::CTimeSystem& timeSystem)
    : res::CResourceFactory({&res::AssetTypeImage, &res::AssetTypeAnimatedImage,
                             &res::AssetTypeAnimatedImage2, &res::AssetTypeAnimatedImage3,
                             &res::AssetTypeAtlas}),
      m_TimeSystem(timeSystem)
{
}

CGraphicsFactory::~CGraphicsFactory()
{
    // The textures go first, so that surfaces queued for deletion while they are destroyed are
    // still freed by the Update that follows.
    m_Textures.clear();
    Update();
}

std::shared_ptr<CTexture> CGraphicsFactory::GetTextureShared(const IdString& assetId)
{
    CTexture* texture = GetTexture(assetId);
    // shared_from_this needs an object already held by a shared_ptr, which OnNewResource ensures
    // by creating textures with make_shared.
    return texture ? texture->shared_from_this() : nullptr;
}

CTexture* CGraphicsFactory::GetTexture(const IdString& assetId)
{
    if (assetId.IsEmpty())
    {
        return nullptr;
    }
    for (const std::shared_ptr<CTexture>& texture : m_Textures)
    {
        // A linear search by descriptor id; textures without a descriptor are passed over.
        if (texture->m_Data && texture->m_Data->GetId() == assetId)
        {
            return texture.get();
        }
    }
    VX_ASSERT(g_ResourceManager != 0);
    if (g_ResourceManager)
    {
        g_ResourceManager->LoadAsset(assetId);
    }
    return nullptr;
}

CSurface* CGraphicsFactory::CreateSurface(uint16_t width, uint16_t height, bool renderTarget)
{
    // The unique_ptr frees the surface if Create fails. On success the caller gets a plain pointer
    // and hands it back through QueueForDeletion. Such a surface has no descriptor, so
    // m_SurfaceOwners has no entry for it.
    auto surface = std::make_unique<CSurface>(width, height, renderTarget ? CSurface::FlagRenderTarget : 0);
    if (surface->Create() != res::ResOk)
    {
        return nullptr;
    }
    m_LooseSurfaces.push_back(surface.get());
    return surface.release();
}

res::Result CGraphicsFactory::LoadSurfaceData(CSurface* surface)
{
    if (!surface)
    {
        return res::ResNoData;
    }
    // A surface with its own copy is filled from that and keeps it for the next restore. This test
    // comes first, so the copy wins over any file the surface also names.
    if ((surface->GetFlags() & CSurface::FlagOwnPixels) != 0)
    {
        const res::Result created = surface->Create();
        if (created != res::ResOk)
        {
            return created;
        }
        return surface->UploadPixels() ? res::ResOk : s_ReloadFailed;
    }
    if (surface->GetSourceFile().IsEmpty())
    {
        // An image of a file read before there was a device keeps its copy until there is one, then goes up
        // from it.
        if (surface->GetPixels() && !surface->GetSourcePath().IsEmpty())
        {
            // With no device yet, success is reported and the copy kept, so a later call can
            // upload it. Once uploaded, the copy is dropped, because the file at the source path
            // can supply the pixels again. If the upload fails, the code below reads that file.
            if (!CSurface::HasDevice())
                return res::ResOk;
            if (surface->UploadPixels())
            {
                surface->FreePixels();
                return res::ResOk;
            }
        }
        // Render targets and loose surfaces start empty after every restore; images of files read again.
        const res::Result created = surface->Create();
        // Create's own result is final for surfaces that have no file to read. Only one with both
        // a descriptor and a source path goes on to be filled.
        if (created != res::ResOk || !surface->GetOwner() || surface->GetSourcePath().IsEmpty())
        {
            return created;
        }
        return ReloadSurfaceFromFile(surface) ? res::ResOk : s_ReloadFailed;
    }
    return LoadAssetPixels(surface);
}

void CGraphicsFactory::BeginDecodingAhead(mt::CThreadPool& pool)
{
    // The decoder is made on the first call and kept, so a pool passed in a later call is not
    // used. While the flag is set, LoadAssetPixels queues pictures instead of loading them.
    if (!m_Decoder)
        m_Decoder = std::make_unique<CPictureDecoder>(pool);
    m_DecodingAhead = true;
}

void CGraphicsFactory::EndDecodingAhead()
{
    // The decoder stays alive, since the pictures it has queued are collected by LoadAssetPixels
    // after this point.
    m_DecodingAhead = false;
}

res::Result CGraphicsFactory::QueueAssetPixels(const CSurface* surface)
{
    // Needs m_Decoder to exist, which LoadAssetPixels checks. ResNotLoaded is returned on each
    // path, queued or not, because the surface has no pixels yet; the caller has to ask again
    // after EndDecodingAhead.
    if (m_Decoder->IsQueued(surface))
        return res::ResNotLoaded;
    const res::CImageAssetDesc& owner = *surface->GetOwner();
    const CPathString fileName = FileNameOf(owner);
    std::unique_ptr<res::CAssetData> data;
    // Compressed pictures upload as they are: there is nothing to decode ahead.
    if (!IsPvrFileName(fileName.Text()) && g_ResourceManager &&
        g_ResourceManager->GetAssetData(owner, data) == res::ResOk && data && data->blockCount > 0)
        m_Decoder->Queue(surface, fileName, BytesOf(data->blocks[0]));
    // The file bytes are freed right after Queue returns, so the decoder must not rely on the span
    // it was given beyond that call.
    res::CAssetData::Destroy(std::move(data), true);
    return res::ResNotLoaded;
}

res::Result CGraphicsFactory::UploadDecodedAhead(CSurface* surface)
{
    imagelib::CDecodedImage decoded;
    // Any result other than ResOk, whether no picture was ready or the surface could not be
    // created, sends LoadAssetPixels on to read the asset itself.
    if (!m_Decoder->Take(surface, decoded))
        return res::ResNotFound;
    const res::Result result = surface->Create();
    if (result == res::ResOk)
        UploadDecoded(*surface, decoded, surface->GetOwner()->GetId());
    return result;
}

res::Result CGraphicsFactory::LoadAssetPixels(CSurface* surface)
{
    // One surface can pass through here twice: while decoding ahead is on it is just queued, and
    // once that is off its finished picture is uploaded. A surface that was not queued is read and
    // decoded on the spot.
    if (m_Decoder && m_DecodingAhead)
        return QueueAssetPixels(surface);
    // A picture whose decode ahead failed is read again below, which logs why.
    if (m_Decoder && m_Decoder->IsQueued(surface) && UploadDecodedAhead(surface) == res::ResOk)
        return res::ResOk;
    const res::CImageAssetDesc& owner = *surface->GetOwner();
    std::unique_ptr<res::CAssetData> data;
    VX_ASSERT(g_ResourceManager != 0);
    if (!g_ResourceManager || g_ResourceManager->GetAssetData(owner, data) != res::ResOk || !data ||
        data->blockCount < 1)
    {
        VX_LOG(res::ResLog, misc::LogError, "Cannot restore surface data: \"%s\"", owner.GetId().CStr());
        res::CAssetData::Destroy(std::move(data), true);
        return res::ResRefused;
    }
    // The surface is created before decoding, as both loaders write into it. When decoding fails
    // the error is returned, yet the surface remains created. The blocks are freed at the end in
    // both cases.
    res::Result result = surface->Create();
    if (result == res::ResOk)
    {
        const CPathString fileName = FileNameOf(owner);
        const fs::CFileData& block = data->blocks[0];
        if (IsPvrFileName(fileName.Text()))
        {
            if (!LoadPvr(fileName, surface, BytesOf(block)))
            {
                VX_LOG(res::ResLog, misc::LogError, "Cannot load surface data with pvrimagecontainer: \"%s\"",
                       owner.GetId().CStr());
                result = res::ResNotFound;
            }
        }
        else
        {
            imagelib::CDecodedImage decoded;
            if (imagelib::DecodeImage(fileName, decoded, block))
                UploadDecoded(*surface, decoded, owner.GetId());
            else
            {
                VX_LOG(res::ResLog, misc::LogError, "Cannot load surface data with imagelib: \"%s\"",
                       owner.GetId().CStr());
                result = res::ResNotFound;
            }
        }
    }
    res::CAssetData::Destroy(std::move(data), true);
    return result;
}

res::Result CGraphicsFactory::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (assetId.IsEmpty())
        return res::ResNotLoaded;
    const CTexture* texture = GetTexture(assetId);
    if (!texture || !texture->m_Data)
        return res::ResNotFound;
    // What a texture depends on is the atlas image it is cut from and, for the newest animation
    // type, the image whose surface it animates. Plain images add nothing and still return ResOk.
    if (!texture->m_Data->GetSecondFile().IsEmpty())
        out.push_back(texture->m_Data->GetSecondFile());
    if (texture->m_Animation && texture->m_Data->GetType() == res::AssetTypeAnimatedImage3 &&
        !texture->m_Animation->GetBaseImage().IsEmpty())
        out.push_back(texture->m_Animation->GetBaseImage());
    return res::ResOk;
}

res::Result CGraphicsFactory::OnNewResource(const res::CAssetRecordView& record,
                                            std::unique_ptr<res::CAssetData> data)
{
    return HandleNewResource(
        record, std::move(data), s_InvalidAsset,
        [&](size_t type, std::unique_ptr<res::CAssetData>& held)
        {
            const uint32_t blocks = held ? held->blockCount : 0;
            // An atlas record has to bring exactly one block, its picture. Other types may come
            // with none, which the branches below give a meaning to.
            if (type == TypeAtlas && blocks != 1)
            {
                VX_LOG(res::ResLog, misc::LogError, "%s%s", s_InvalidAsset, record.GetId().CStr());
                return res::ResNotFound;
            }
            std::unique_ptr<res::CImageAssetDesc> desc;
            res::CAnimImageAssetDescV3* animation = nullptr;
            if (type == TypeImage || type == TypeAtlas)
                desc = res::CImageAssetDesc::FromRecord(record);
            else if (auto converted = res::CAnimImageAssetDescV3::FromRecord(record))
            {
                // The plain pointer keeps access to the animation part after ownership moves into
                // desc, whose type is the base class. It stays null for still images and atlases.
                animation = converted.get();
                desc = std::move(converted);
            }
            if (!desc)
                return res::ResNotFound;

            const fs::CFileData noBlock;
            // This refers into held, so the blocks may be destroyed only after the animation data
            // or image size has been read from them.
            const fs::CFileData& first = blocks ? held->blocks[0] : noBlock;
            CSurface* surface = nullptr;
            // The order of these branches matters. An animation over a base image is picked out
            // first, as its block holds animation data and not a picture. A record without blocks
            // then means an atlas rectangle, unless it is of the newest animation type. What is
            // left has a surface of its own.
            if (type == TypeAnimatedImage3 && !animation->GetBaseImage().IsEmpty())
            {
                // An animation over another image's surface; its first block is the animation data.
                const std::string_view xml(reinterpret_cast<const char*>(first.data), first.size);
                if (!animation->LoadAnimationData(xml))
                    return res::ResRefused;
                const CTexture* base = GetTexture(animation->GetBaseImage());
                if (!base || !base->m_Surface)
                    return res::ResNotFound;
                // The surface is shared and not copied, so several textures can point at the same
                // one.
                surface = base->m_Surface;
            }
            else if (blocks == 0 && type != TypeAnimatedImage3)
            {
                // A rectangle of an atlas.
                const CTexture* atlas = GetTexture(desc->GetSecondFile());
                if (!atlas || !atlas->m_Surface)
                    return res::ResNotFound;
                surface = atlas->m_Surface;
            }
            else
            {
                const res::Result completed = CompleteImageSize(*desc, first);
                if (completed != res::ResOk)
                    return completed;
                // Only the object is made here. Its device texture and pixels are not created
                // until LoadSurfaceData is called, which is why the blocks can be freed below.
                surface = MakeSurface(*desc);
            }

            // The texture takes over the owned descriptor.
            m_Textures.push_back(std::make_shared<CTexture>(surface, desc.get(), animation));
            desc.release();
            res::CAssetData::Destroy(std::move(held), true);
            return res::ResOk;
        });
}

res::Result CGraphicsFactory::CompleteImageSize(res::CImageAssetDesc& desc, const fs::CFileData& block) const
{
    // A descriptor that already states size and format is taken at its word and the picture is not
    // opened.
    if (!desc.GetImageSize().IsZero() && desc.GetInternalFormat() != 0)
        return res::ResOk;
    const CPathString fileName = FileNameOf(desc);
    const bool pvr = IsPvrFileName(fileName.Text());
    uint32_t width = 0;
    uint32_t height = 0;
    // Only the PVR reader can change this; pictures read by imagelib keep the 32-bit format,
    // matching the four bytes per pixel that UploadDecoded assumes.
    uint32_t format = CSurface::FormatBgra8;
    const bool read = pvr ? GetPvrInfo(fileName, width, height, format, BytesOf(block))
                          : imagelib::GetImageInfo(fileName, width, height, block);
    if (!read)
    {
        VX_LOG(res::ResLog, misc::LogError,
               pvr ? "Cannot get image info with pvrimagecontainer: \"%s\""
                   : "Cannot get image info with imagelib: \"%s\"",
               desc.GetId().CStr());
        return res::ResNotFound;
    }
    // Sides are 16-bit in the descriptor: larger ones are as unusable as none.
    if ((width == 0 && height == 0) || width > 0xFFFF || height > 0xFFFF)
    {
        VX_LOG(res::ResLog, misc::LogError, "Invalid image: \"%s\"", desc.GetId().CStr());
        return res::ResNotFound;
    }
    // The range check above makes these narrowing casts exact: 65535 passes, 65536 has been turned
    // down.
    desc.SetImageSize(res::CXmlSize(uint16_t(width), uint16_t(height)));
    desc.SetInternalFormat(uint16_t(format));
    return res::ResOk;
}

CSurface* CGraphicsFactory::CreateSurfaceForDescriptor(const res::CImageAssetDesc& desc)
{
    CSurface* surface = MakeSurface(desc);
    // Unlike the surfaces of OnNewResource, this one is created at once. Until it is in
    // m_LooseSurfaces nobody else knows it, so a failure can delete it directly without the
    // deletion queue.
    if (surface->Create() != res::ResOk)
    {
        delete surface;
        m_SurfaceOwners.erase(surface);
        return nullptr;
    }
    m_LooseSurfaces.push_back(surface);
    return surface;
}

CSurface* CGraphicsFactory::MakeSurface(const res::CImageAssetDesc& desc)
{
    // The surface gets its own copy of the descriptor, so it does not depend on the caller's or
    // the texture's. The cast finds out whether the animation class has to be copied; copying
    // through the base class would cut the animation part off.
    const auto* animation = dynamic_cast<const res::CAnimImageAssetDescV3*>(&desc);
    std::unique_ptr<res::CImageAssetDesc> owner =
        animation ? std::make_unique<res::CAnimImageAssetDescV3>(*animation)
                  : std::make_unique<res::CImageAssetDesc>(desc);
    auto* surface = new CSurface(*owner);
    // The map keeps the descriptor alive as long as the surface, which was built from it and hands
    // it out through GetOwner.
    m_SurfaceOwners.emplace(surface, std::move(owner));
    return surface;
}

bool CGraphicsFactory::HasResource(const IdString& assetId) const
{
    // A pure lookup: unlike GetTexture it does not start a load on a miss.
    return std::any_of(m_Textures.begin(), m_Textures.end(),
                       [&](const std::shared_ptr<CTexture>& texture)
                       { return texture->m_Data && texture->m_Data->GetId() == assetId; });
}

std::unique_ptr<res::CXmlAssetDesc>
CGraphicsFactory::CreateAssetDesc(const IdString& assetId, const IdString& profile, const IdString& typeName)
{
    if (typeName == res::AssetTypeImage || typeName == res::AssetTypeAtlas)
        return std::make_unique<res::CImageAssetDesc>(typeName, assetId, profile);
    // All three animation types share the newest descriptor class and also get its type name;
    // images and atlases keep the name that was asked for.
    if (typeName == res::AssetTypeAnimatedImage || typeName == res::AssetTypeAnimatedImage2 ||
        typeName == res::AssetTypeAnimatedImage3)
        return std::make_unique<res::CAnimImageAssetDescV3>(res::AssetTypeAnimatedImage3, assetId, profile);
    return nullptr;
}

res::Result CGraphicsFactory::ReleaseResource(const IdString& assetId)
{
    const auto found = std::find_if(m_Textures.begin(), m_Textures.end(),
                                    [&](const std::shared_ptr<CTexture>& texture)
                                    { return texture->m_Data && texture->m_Data->GetId() == assetId; });
    if (found == m_Textures.end())
        return res::ResNotFound;
    // This drops only the factory's reference. A texture someone holds through GetTextureShared
    // lives on, but can no longer be found by id.
    m_Textures.erase(found);
    return res::ResOk;
}

res::Result CGraphicsFactory::ReleaseAll()
{
    // Surfaces already queued for deletion are left for the next Update.
    m_Textures.clear();
    return res::ResOk;
}

void CGraphicsFactory::TrimMemory()
{
    // Surfaces nobody needs are deleted first, which may already free enough. The walk then starts
    // at the least recently used surface and stops as soon as use is down to the low mark. Render
    // targets and surfaces with no source to refill from are passed over, so use can stay above
    // the mark at the end.
    Update();
    for (CSurface* surface = m_LeastRecent; surface && m_UsedMemory > m_LowMemoryMark;)
    {
        // Read before the release, which may change the links of this surface.
        CSurface* const next = surface->m_MoreRecent;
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
        const auto loose = std::find(m_LooseSurfaces.begin(), m_LooseSurfaces.end(), surface);
        if (loose != m_LooseSurfaces.end())
        {
            m_LooseSurfaces.erase(loose);
        }
        // The decoder knows surfaces by address. It has to forget this one before the delete,
        // since a new surface could later get the same address and be taken for it.
        if (m_Decoder)
            m_Decoder->Forget(surface);
        // The surface goes before its descriptor, so what GetOwner refers to is still there while
        // the destructor runs.
        delete surface;
        m_SurfaceOwners.erase(surface);
    }
    m_DeletionQueue.clear();
}

template <typename Filter> void CGraphicsFactory::UnloadSurfaces(Filter filter)
{
    // Textures cut from one atlas share a surface, so ReleaseDeviceObjects can be called on it
    // several times in one pass and has to tolerate that.
    for (const std::shared_ptr<CTexture>& texture : m_Textures)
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
    // Textures, surfaces and descriptors all stay; only the device objects go, and LoadSurfaceData
    // can bring them back.
    UnloadSurfaces([](const CSurface&) { return true; });
}

void CGraphicsFactory::UnloadRenderTargets()
{
    UnloadSurfaces([](const CSurface& surface) { return surface.IsRenderTarget(); });
}

void CGraphicsFactory::QueueForDeletion(CSurface* surface)
{
    // A surface must not be queued twice, as Update deletes each entry.
    if (std::find(m_DeletionQueue.begin(), m_DeletionQueue.end(), surface) == m_DeletionQueue.end())
    {
        m_DeletionQueue.push_back(surface);
    }
}

void CGraphicsFactory::AddUsedMemory(uint32_t bytes)
{
    m_UsedMemory += bytes;
    // The gap between the two marks keeps trimming rare. With marks of 80 and 100, going from 90
    // to 100 starts a trim that aims for 80, and the next one has to wait until use has climbed
    // back to 100.
    if (m_UsedMemory >= m_HighMemoryMark)
    {
        TrimMemory();
    }
}

uint32_t CGraphicsFactory::ReadMaxSurfaceSide(uint32_t& cached, bool width, const char* format)
{
    // Zero stands for "not read yet", so the device limits are read and logged on the first call
    // and then come from the cached member.
    if (cached == 0)
    {
        const platform::gfx::Caps& caps = CD3D9DeviceHolder::Instance().m_Caps;
        cached = width ? caps.maxTextureWidth : caps.maxTextureHeight;
        VX_LOG("graphics", misc::LogInfo, format, static_cast<int>(cached));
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
    // A surface alone in the list has no neighbors, so it is recognized by being the head. With A,
    // B, C from least to most recent, removing B joins A and C; removing A makes B the head.
    // Clearing both links afterwards marks the surface as unlinked, which makes a second call
    // harmless.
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
    // Drawing runs of one texture (a text's glyphs) touch it again and again.
    if (m_MostRecent == surface)
        return;
    // Also serves surfaces not yet in the list, for which Unlink does nothing. With A, B, C,
    // touching A gives B, C, A. In an empty list the surface becomes both head and tail.
    Unlink(surface);
    surface->m_LessRecent = m_MostRecent;
    (m_MostRecent ? m_MostRecent->m_MoreRecent : m_LeastRecent) = surface;
    m_MostRecent = surface;
}

uint32_t CGraphicsFactory::GetFrameTimeStamp() const
{
    return m_TimeSystem.GetFrameTimeStamp();
}

std::unique_ptr<res::CImageAssetDesc> MakeImageDescriptor()
{
    return std::make_unique<res::CImageAssetDesc>(res::AssetTypeImage, IdString(), IdString());
}

std::unique_ptr<res::CAnimImageAssetDescV3> MakeAnimatedImageDescriptor()
{
    return std::make_unique<res::CAnimImageAssetDescV3>(res::AssetTypeAnimatedImage3, IdString(), IdString());
}

std::unique_ptr<res::CImageAssetDesc> MakeSurfaceDescriptor(const CSurface& surface, const CPixelRect& rect)
{
    auto desc = MakeImageDescriptor();
    // The image size describes the whole surface, while the logical size and position describe the
    // rectangle shown. The rectangle's values are narrowed to 16 bits without a check, so callers
    // have to keep them within 0 to 65535; 65536 would become 0.
    desc->SetImageSize(res::CXmlSize(surface.GetWidth(), surface.GetHeight()));
    desc->SetLogicalSize(res::CXmlSize(uint16_t(rect.m_Width), uint16_t(rect.m_Height)));
    res::CXmlPos pos;
    pos.x = uint16_t(rect.m_X);
    pos.y = uint16_t(rect.m_Y);
    desc->SetLogicalPos(pos);
    desc->SetInternalFormat(surface.GetFormat());
    return desc;
}

} // namespace vx::graphics
