/*
 * Turns decoded image files into surfaces and textures. LoadTexture decodes a file and MakeTexture
 * routes it: a single frame becomes a still surface, several frames are laid out by
 * ChooseFrameGrid on one sheet that MakeGridDescriptor describes. MakeStillSurface and
 * MakeAnimatedSurface serve creation and reloading alike: given null they create a surface, given
 * an existing one they refill its pixels, provided the image still fits its descriptor. Both end
 * in Finish, which uploads the pixels.
 */
#include "vx/graphics/ImageTexture.h"

#include "vx/graphics/ImageFile.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/imagelib/ImageLib.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/ResourceNames.h"

#include <algorithm>
#include <cstring>

namespace vx::graphics
{
namespace
{

using res::CXmlSize;

// Descriptor sides are 16-bit; the device may allow less.
bool FitsDevice(uint64_t width, uint64_t height)
{
    // A missing factory or a device limit of 0 means no device limit, leaving only the 16-bit
    // bound.
    CGraphicsFactory* factory = GetGraphicsFactory();
    const uint64_t maxWidth = factory ? factory->GetMaxSurfaceWidth() : 0;
    const uint64_t maxHeight = factory ? factory->GetMaxSurfaceHeight() : 0;
    return width <= 0xFFFF && height <= 0xFFFF && (maxWidth == 0 || width <= maxWidth) &&
           (maxHeight == 0 || height <= maxHeight);
}

// Sides of a grid of cells of width x height with one pixel between them.
uint64_t GridSide(uint32_t cells, uint32_t side)
{
    // The last cell has no gap after it, hence the minus one: 4 cells of 32 pixels take 4 * 33 - 1
    // = 131. The cell count must be at least 1, or the unsigned result wraps.
    return uint64_t(cells) * (side + 1) - 1;
}

uint32_t DescribedFrames(const imagelib::CDecodedImage& image)
{
    return std::min(image.GetFrameCount(), kMaxGridFrames);
}

// A file image is shown whole at its own size: image, logical and initial sizes agree.
void SetWholeSize(res::CImageAssetDesc& desc, const CXmlSize& size)
{
    desc.SetImageSize(size);
    desc.SetLogicalSize(size);
    desc.SetInitialSize(size);
}

// A surface for the descriptor that remembers the image's file.
CSurface* CreateFileSurface(const res::CImageAssetDesc& desc, const imagelib::CDecodedImage& image)
{
    CGraphicsFactory* factory = GetGraphicsFactory();
    CSurface* surface = factory ? factory->CreateSurfaceForDescriptor(desc) : nullptr;
    if (surface)
        surface->SetSourcePath(image.GetSourcePath());
    return surface;
}

// Uploads the filled pixel copy and drops it unless the surface keeps its own. Before there is a device the
// copy waits for the surface's first use, which uploads it instead of reading the file again.
CSurface* Finish(CSurface* surface)
{
    const bool uploaded = surface->UploadPixels();
    if ((uploaded || CSurface::HasDevice()) && (surface->GetFlags() & CSurface::FlagOwnPixels) == 0)
        surface->FreePixels();
    return surface;
}

} // namespace

// Copies a packed block of 4-byte pixels to position x, y. The stride counts destination pixels,
// not bytes, and the caller must make sure the block lies within the destination.
void BlitPixels(uint8_t* destination, const uint8_t* source, uint32_t stride, uint32_t x, uint32_t y,
                uint32_t width, uint32_t height)
{
    for (uint32_t row = 0; row < height; ++row)
        std::memcpy(destination + ((size_t(y) + row) * stride + x) * 4, source + size_t(row) * width * 4,
                    size_t(width) * 4);
}

// Tries every column count below the frame count and keeps the sheet with the smallest area; on a
// tie the fewer columns win. Five frames of 10 x 10 go into one column of 10 x 54, as two columns
// would need 21 x 32. A single frame, or frames that fit no sheet, give false and leave rows and
// columns unchanged. The sheet has room for all frames, even those beyond the described maximum.
bool ChooseFrameGrid(const imagelib::CDecodedImage& image, uint32_t& rows, uint32_t& columns)
{
    const uint32_t frames = image.GetFrameCount();
    uint64_t bestArea = UINT64_MAX;
    for (uint32_t c = 1; c < frames; ++c)
    {
        // Rounded up, so that 5 frames in 2 columns get 3 rows.
        const uint32_t r = (frames + c - 1) / c;
        const uint64_t width = GridSide(c, image.GetWidth());
        const uint64_t height = GridSide(r, image.GetHeight());
        if (!FitsDevice(width, height) || width * height >= bestArea)
            continue;
        bestArea = width * height;
        rows = r;
        columns = c;
    }
    return bestArea != UINT64_MAX;
}

std::unique_ptr<res::CAnimImageAssetDescV3> MakeGridDescriptor(const imagelib::CDecodedImage& image,
                                                               uint32_t columns, uint32_t rows)
{
    // The 16-bit casts here and below lose nothing only if the grid has passed FitsDevice, so rows
    // and columns should come from ChooseFrameGrid.
    const uint16_t w = uint16_t(image.GetWidth());
    const uint16_t h = uint16_t(image.GetHeight());
    const CXmlSize size(uint16_t(GridSide(columns, w)), uint16_t(GridSide(rows, h)));
    auto desc = MakeAnimatedImageDescriptor();
    SetWholeSize(*desc, size);

    const uint32_t count = DescribedFrames(image);
    res::CXmlAnimPartsV2& frames = desc->Frames();
    frames.frameSize = CXmlSize(w, h);
    frames.initialFrameSize = CXmlSize(w, h);
    frames.count = count;
    res::CXmlAnimSequence& sequence = desc->Sequence();
    sequence.type = res::CXmlAnimSequence::Loop;
    sequence.count = uint16_t(count);
    const std::vector<int>& delays = image.GetFrameDelays();
    for (uint32_t k = 0; k < count; ++k)
    {
        res::CXmlAnimPart& frame = frames.frames[k];
        // Frames run left to right, then down, each cell taking one extra pixel. With 3 columns of
        // 32 x 32 cells, frame 4 sits in column 1 of row 1, at 33, 33.
        frame.x = uint16_t((w + 1) * (k % columns));
        frame.y = uint16_t((h + 1) * (k / columns));
        frame.width = w;
        frame.height = h;
        // If there are fewer delays than frames, the last one repeats: 40 and 60 for four frames
        // give 40, 60, 60, 60. With no delays at all the default is used.
        const int delay = k < delays.size() ? delays[k] : delays.empty() ? kDefaultFrameDelay : delays.back();
        sequence.items[k].number = uint16_t(k);
        sequence.items[k].delay = uint16_t(std::clamp(delay, 0, 0xFFFF));
    }
    desc->Validate({});
    return desc;
}

CSurface* MakeStillSurface(CSurface* surface, const imagelib::CDecodedImage& image)
{
    const CXmlSize size(uint16_t(image.GetWidth()), uint16_t(image.GetHeight()));
    if (!FitsDevice(image.GetWidth(), image.GetHeight()))
        return nullptr;
    // An existing surface keeps its descriptor, so an image of another size is refused before any
    // pixel is touched.
    if (surface)
    {
        if (!surface->GetOwner() || !(surface->GetOwner()->GetLogicalSize() == size))
            return nullptr;
    }
    else
    {
        auto desc = MakeImageDescriptor();
        SetWholeSize(*desc, size);
        desc->Validate({});
        surface = CreateFileSurface(*desc, image);
        if (!surface)
            return nullptr;
    }
    surface->AllocatePixels();
    // The stride comes from the descriptor's image width, which is the pixel layout of the
    // surface.
    BlitPixels(surface->GetPixels(), image.GetPixels(), surface->GetOwner()->GetImageSize().width, 0, 0,
               image.GetWidth(), image.GetHeight());
    return Finish(surface);
}

CSurface* MakeAnimatedSurface(CSurface* surface, const imagelib::CDecodedImage& image)
{
    uint32_t rows = 0;
    uint32_t columns = 0;
    if (!ChooseFrameGrid(image, rows, columns))
        return nullptr;
    const CXmlSize size(uint16_t(GridSide(columns, image.GetWidth())),
                        uint16_t(GridSide(rows, image.GetHeight())));
    if (surface)
    {
        // The cast gives null for a still image's descriptor, so a file that has since become
        // animated is refused rather than written into the wrong layout.
        const auto* owner = dynamic_cast<const res::CAnimImageAssetDescV3*>(surface->GetOwner());
        // The frame count is compared as described: at most 64, so longer animations reload too.
        if (!owner || !(owner->GetType() == res::AssetTypeAnimatedImage3) ||
            !(owner->GetLogicalSize() == size) || owner->GetFrames().count != DescribedFrames(image))
            return nullptr;
    }
    else
    {
        surface = CreateFileSurface(*MakeGridDescriptor(image, columns, rows), image);
        if (!surface)
            return nullptr;
    }
    // The type is settled on both paths: a reloaded surface passed the cast above, and a new one
    // was made from a grid descriptor.
    const auto& owner = static_cast<const res::CAnimImageAssetDescV3&>(*surface->GetOwner());
    surface->AllocatePixels();
    for (uint32_t k = 0; k < owner.GetFrames().count; ++k)
    {
        // Frames lie one after another in the decoded image, GetFrameSize bytes apart, and the
        // descriptor says where each belongs on the sheet. Only described frames are copied.
        const res::CXmlAnimPart& frame = owner.GetFrames().frames[k];
        BlitPixels(surface->GetPixels(), image.GetPixels() + image.GetFrameSize() * k,
                   owner.GetImageSize().width, frame.x, frame.y, image.GetWidth(), image.GetHeight());
    }
    return Finish(surface);
}

std::shared_ptr<CTexture> MakeTexture(const imagelib::CDecodedImage& image)
{
    // GridSide and ChooseFrameGrid need real sides and frames, so an empty image is turned away
    // here.
    if (!image.GetPixels() || image.GetWidth() == 0 || image.GetHeight() == 0 || image.GetFrameCount() == 0)
        return {};
    if (image.GetFrameCount() == 1)
    {
        CSurface* surface = MakeStillSurface(nullptr, image);
        if (!surface)
            return {};
        // The texture receives its own copy of the descriptor, separate from the one the surface
        // holds.
        return std::make_shared<CTexture>(surface, new res::CImageAssetDesc(*surface->GetOwner()), nullptr);
    }
    CSurface* surface = MakeAnimatedSurface(nullptr, image);
    if (!surface)
        return {};
    auto* animation =
        new res::CAnimImageAssetDescV3(static_cast<const res::CAnimImageAssetDescV3&>(*surface->GetOwner()));
    // One descriptor object is passed in both roles, as the image description and as the
    // animation; a still texture passes null for the second.
    return std::make_shared<CTexture>(surface, animation, animation);
}

std::shared_ptr<CTexture> LoadTexture(const CPathString& path)
{
    imagelib::CDecodedImage image;
    if (!LoadImageFile(path, image))
        return {};
    return MakeTexture(image);
}

bool ReloadSurfaceFromFile(CSurface* surface)
{
    if (!surface)
        return false;
    imagelib::CDecodedImage image;
    if (!LoadImageFile(surface->GetSourcePath(), image))
        return false;
    // An image with no frames takes the animated path, where ChooseFrameGrid finds no grid and the
    // reload fails.
    const CSurface* filled =
        image.GetFrameCount() == 1 ? MakeStillSurface(surface, image) : MakeAnimatedSurface(surface, image);
    return filled != nullptr;
}

} // namespace vx::graphics
