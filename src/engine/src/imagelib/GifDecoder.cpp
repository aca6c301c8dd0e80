/*
 * Decodes GIF data from memory into BGRA frames through giflib. Decode walks the file's records:
 * ReadExtension collects graphic controls in m_Controls, and ReadImage draws each image onto a
 * screen of palette indices that persists between frames, then converts the whole screen into a
 * new frame. A control must therefore be read before the image whose transparency it sets. The
 * caller's image is replaced only after the file was read to its end, closed without error and
 * gave at least one frame.
 */
#include "vx/imagelib/GifDecoder.h"

#include <gif_lib.h>

#include <cstring>

namespace vx::imagelib
{
namespace
{

constexpr int kGraphicControlCode = 0xF9;

int OnRead(GifFileType* file, GifByteType* out, int size)
{
    // At the end of the data the count is shorter than asked, which giflib takes as a read error.
    return int(static_cast<CMemorySource*>(file->UserData)->Read(out, size_t(size)));
}

GifFileType* Open(CMemorySource& source)
{
    int error = 0;
    return DGifOpen(&source, OnRead, &error);
}

bool Close(GifFileType* file)
{
    int error = 0;
    return DGifCloseFile(file, &error) == GIF_OK;
}

// Reads the current image's rows into the screen at its place; interlaced images come in four passes.
bool ReadRows(GifFileType* file, uint8_t* screen, uint32_t screenWidth)
{
    struct SPass
    {
        uint32_t m_First;
        uint32_t m_Step;
    };
    // For a height of 10 the passes visit rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
    // 9, so each row is filled once.
    static constexpr SPass s_Interlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    static constexpr SPass s_Progressive[] = {{0, 1}};

    const GifImageDesc& desc = file->Image;
    const std::span<const SPass> passes =
        desc.Interlace ? std::span<const SPass>(s_Interlaced) : std::span<const SPass>(s_Progressive);
    for (const SPass& pass : passes)
        for (uint32_t y = pass.m_First; y < uint32_t(desc.Height); y += pass.m_Step)
        {
            // Nothing is bounds-checked here; ReadImage has already made sure that the image lies
            // inside the screen.
            uint8_t* row = screen + (size_t(desc.Top) + y) * screenWidth + uint32_t(desc.Left);
            if (DGifGetLine(file, row, desc.Width) != GIF_OK)
                return false;
        }
    return true;
}

} // namespace

bool CGifDecoder::ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height)
{
    m_Source.Reset(data);
    GifFileType* file = Open(m_Source);
    if (!file)
        return false;
    // The screen size is known as soon as the file is opened, so no image record has to be read.
    width = uint32_t(file->SWidth);
    height = uint32_t(file->SHeight);
    return Close(file);
}

bool CGifDecoder::Decode(std::span<const uint8_t> data, CDecodedImage& image)
{
    m_Source.Reset(data);
    m_Controls.clear();
    GifFileType* file = Open(m_Source);
    if (!file)
        return false;

    const uint32_t width = uint32_t(file->SWidth);
    const uint32_t height = uint32_t(file->SHeight);
    const size_t screenSize = size_t(width) * height;
    CDecodedImage decoded;
    std::vector<uint8_t> screen;
    // A file that cannot hold even one frame beside its screen matrix is refused before either is allocated.
    bool ok = IsImageSizeAllowed(width, height, 1, screenSize) && decoded.Allocate(width, height, 0);
    if (ok)
        screen.assign(screenSize, uint8_t(file->SBackGroundColor));

    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (ok && record != TERMINATE_RECORD_TYPE)
    {
        ok = DGifGetRecordType(file, &record) == GIF_OK;
        if (ok && record == IMAGE_DESC_RECORD_TYPE)
            ok = ReadImage(file, screen, decoded);
        else if (ok && record == EXTENSION_RECORD_TYPE)
            ok = ReadExtension(file);
    }

    // Close stands first in the expression so that the file is closed even when decoding has
    // failed.
    ok = Close(file) && ok && decoded.GetFrameCount() > 0;
    if (!ok)
        return false;
    // GIF delays count hundredths of a second, so a stored 7 becomes 70 milliseconds.
    std::vector<int> delays;
    delays.reserve(m_Controls.size());
    for (const SGraphicControl& control : m_Controls)
        delays.push_back(control.m_Delay * 10);
    decoded.SetFrameDelays(std::move(delays));
    image = std::move(decoded);
    return true;
}

bool CGifDecoder::ReadImage(GifFileType* file, std::vector<uint8_t>& screen, CDecodedImage& image)
{
    const uint32_t width = image.GetWidth();
    if (DGifGetImageDesc(file) != GIF_OK)
        return false;
    const GifImageDesc& desc = file->Image;
    // The sign tests guard the unsigned sums: Left -1 with Width 1 would otherwise wrap round to 0
    // and pass.
    const bool fits = desc.Left >= 0 && desc.Top >= 0 && desc.Width >= 0 && desc.Height >= 0 &&
                      uint64_t(desc.Left) + uint64_t(desc.Width) <= width &&
                      uint64_t(desc.Top) + uint64_t(desc.Height) <= image.GetHeight();
    // An image's own colour map takes precedence over the one shared by the file.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : file->SColorMap;
    if (!fits || !ReadRows(file, screen.data(), width) || !map)
        return false;
    // The screen matrix counts towards the size limit too. The pointer holds only until the next
    // append, which may move the buffer.
    uint8_t* frame = image.AppendFrame(screen.size());
    if (!frame)
        return false;

    // The latest control read applies, and it stays in force until another one arrives.
    const SGraphicControl* control = m_Controls.empty() ? nullptr : &m_Controls.back();
    // No 8-bit index equals -1, so without a transparency flag every index found in the map is
    // opaque.
    const int transparent = control && (control->m_Flags & 1) ? control->m_Transparent : -1;
    for (const uint8_t index : screen)
    {
        if (index < map->ColorCount)
        {
            const GifColorType& color = map->Colors[index];
            frame[0] = color.Blue;
            frame[1] = color.Green;
            frame[2] = color.Red;
            frame[3] = index == transparent ? 0 : 255;
        }
        else
            std::memset(frame, 0, 4);
        frame += 4;
    }
    return true;
}

bool CGifDecoder::ReadExtension(GifFileType* file)
{
    int code = 0;
    GifByteType* block = nullptr;
    bool ok = DGifGetExtension(file, &code, &block) == GIF_OK;
    // A null block marks the end of the extension. In a control block, delay bytes 0x2C 0x01 give
    // 0x012C, which is 300.
    while (ok && block)
    {
        // A graphic control block: length 4, flags, delay (little-endian), transparent index.
        if (code == kGraphicControlCode && block[0] >= 4)
            m_Controls.push_back({block[1], uint16_t(block[2] | (block[3] << 8)), block[4]});
        ok = DGifGetExtensionNext(file, &block) == GIF_OK;
    }
    return ok;
}

} // namespace vx::imagelib
