/*
 * Encodes picture descriptions into complete PNG, JPEG, GIF, BMP and JPEG 2000 files held in
 * memory. The BMP writer lays out its bytes itself; the others drive the format's library and
 * collect its output through a callback or a memory buffer. Each writer takes sizes, palettes and
 * samples as given, so the caller must supply buffers that match the stated dimensions.
 * MakePattern produces repeatable sample data to feed them.
 */
#include "ImageWriters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

namespace vx::test
{
namespace
{

// Stores the low byte first, as BMP needs: 0x1234 becomes 34 12. Higher bits are dropped.
void AppendU16(Bytes& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void AppendU32(Bytes& out, uint32_t value)
{
    AppendU16(out, value & 0xFFFF);
    AppendU16(out, value >> 16);
}

} // namespace

// The result depends on the arguments alone, so equal calls give equal bytes on every platform;
// the unsigned arithmetic wraps by definition.
Bytes MakePattern(uint32_t width, uint32_t height, int channels, uint32_t seed)
{
    Bytes out(size_t(width) * height * channels);
    uint32_t state = seed * 2654435761u + 1;
    size_t i = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // Cells of 37 by 23 pixels are inverted where their column and row indexes add up to a
            // multiple of 5. In the top row that is x 0 to 36, then x 185 to 221.
            const bool edge = ((x / 37) + (y / 23)) % 5 == 0;
            for (int c = 0; c < channels; ++c)
            {
                state = state * 1664525u + 1013904223u;
                // Averages a horizontal and a vertical ramp; a higher channel has a steeper
                // horizontal one. With width 100, x 50, y 0 and channel 0 it is (127 + 0) / 2 =
                // 63. Steeper channels can pass 255 and wrap when narrowed to a byte.
                const uint32_t gradient =
                    (x * (c + 1) * 255 / (width ? width : 1) + y * 255 / (height ? height : 1)) / 2;
                // Uses the generator's top byte, since the low bits of such a generator repeat
                // after short periods. The noise ranges from 0 to 16.
                const uint32_t noise = (state >> 24) % 17;
                out[i++] = uint8_t(edge ? 255 - gradient : (gradient + noise) & 0xFF);
            }
        }
    return out;
}

Bytes WritePng(const SPngPicture& picture)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands back &out through png_get_io_ptr, so out must stay in place until png_write_end
    // has returned.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t size)
        {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, picture.m_Width, picture.m_Height, picture.m_BitDepth, picture.m_ColorType,
                 picture.m_Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is ignored: 7 bytes give two colours.
    for (size_t i = 0; i + 2 < picture.m_Palette.size(); i += 3)
        palette.push_back({picture.m_Palette[i], picture.m_Palette[i + 1], picture.m_Palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!picture.m_Transparency.empty())
        png_set_tRNS(png, info, picture.m_Transparency.data(), int(picture.m_Transparency.size()), nullptr);
    png_write_info(png, info);
    // The row length comes from the data rather than from width and depth, so m_Rows must hold
    // m_Height rows of equal length. Zero height avoids the division.
    const size_t stride = picture.m_Height ? picture.m_Rows.size() / picture.m_Height : 0;
    std::vector<png_bytep> rows;
    for (uint32_t y = 0; y < picture.m_Height; ++y)
        rows.push_back(const_cast<png_bytep>(picture.m_Rows.data() + stride * y));
    // Takes full-size rows even for Adam7; libpng makes the passes over them itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes WriteJpeg(const SJpegPicture& picture)
{
    jpeg_compress_struct info = {};
    jpeg_error_mgr error = {};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.m_Width;
    info.image_height = picture.m_Height;
    info.input_components = picture.m_Components;
    // Must be set before jpeg_set_defaults, which chooses the file's colour space and the
    // component table from it.
    info.in_color_space = picture.m_Components == 1   ? JCS_GRAYSCALE
                          : picture.m_Components == 4 ? JCS_CMYK
                                                   : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, picture.m_Quality, TRUE);
    if (picture.m_Components == 3)
    {
        // Only the first component, luma, is changed. With the chroma factors at their default of
        // 1, a luma factor of 2 in both directions halves chroma each way (4:2:0), and 1 keeps it
        // full size (4:4:4).
        const int factor = picture.m_Subsampled ? 2 : 1;
        info.comp_info[0].h_samp_factor = factor;
        info.comp_info[0].v_samp_factor = factor;
    }
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(picture.m_Width) * picture.m_Components;
    // jpeg_write_scanlines advances next_scanline, which drives both the loop and the row address.
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(picture.m_Pixels.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied after jpeg_finish_compress, which flushes the last data and sets the final buffer and
    // size. The library allocates this buffer with malloc and leaves it to the caller, hence the
    // free below.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

Bytes WriteGif(const SGifPicture& picture)
{
    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(
        &out,
        [](GifFileType* f, const GifByteType* data, int size)
        {
            // UserData is the &out given to EGifOpen. Returning the full size reports that every
            // byte was written.
            auto* bytes = static_cast<Bytes*>(f->UserData);
            bytes->insert(bytes->end(), data, data + size);
            return size;
        },
        &error);
    // An empty map becomes null, which giflib takes as no colour map. GifMakeMapObject accepts
    // only power-of-two counts and returns null for others.
    auto makeMap = [](const std::vector<uint8_t>& rgb) -> ColorMapObject*
    {
        if (rgb.empty())
            return nullptr;
        std::vector<GifColorType> colors;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            colors.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
        return GifMakeMapObject(int(colors.size()), colors.data());
    };
    // Selects GIF89a, the version that defines extension blocks. It has to come before the screen
    // descriptor, because the signature is written along with that.
    EGifSetGifVersion(file, true);
    ColorMapObject* global = makeMap(picture.m_GlobalMap);
    EGifPutScreenDesc(file, picture.m_Width, picture.m_Height, 8, picture.m_Background, global);
    // giflib keeps its own copy of the map, so this one can go at once; the same holds for local
    // maps.
    GifFreeMapObject(global);
    for (const SGifFrame& frame : picture.m_Frames)
    {
        if (frame.m_Control)
        {
            const SGifControl& c = *frame.m_Control;
            // The delay is stored low byte first: 300 (0x012C) becomes 2C 01.
            const GifByteType block[4] = {c.m_Flags, GifByteType(c.m_Delay & 0xFF),
                                          GifByteType(c.m_Delay >> 8), c.m_Transparent};
            EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, block);
        }
        ColorMapObject* local = makeMap(frame.m_LocalMap);
        EGifPutImageDesc(file, frame.m_Left, frame.m_Top, frame.m_Width, frame.m_Height, frame.m_Interlaced,
                         local);
        GifFreeMapObject(local);
        // Interlaced images are written in pass order.
        std::vector<int> order;
        if (frame.m_Interlaced)
        {
            // Pairs of first row and step for the four GIF passes. A height of 10 gives rows 0 8,
            // 4, 2 6, 1 3 5 7 9.
            for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = first; y < frame.m_Height; y += step)
                    order.push_back(y);
        }
        else
            for (int y = 0; y < frame.m_Height; ++y)
                order.push_back(y);
        for (const int y : order)
            EGifPutLine(file, const_cast<GifPixelType*>(frame.m_Pixels.data() + size_t(y) * frame.m_Width),
                        frame.m_Width);
    }
    EGifCloseFile(file, &error);
    return out;
}

Bytes WriteBmp(const SBmpPicture& picture)
{
    const bool masksInHeader = picture.m_HeaderSize > 40;
    // A 40-byte header has no room for masks, so with compression 3 three 4-byte masks follow it;
    // larger headers contain them.
    const uint32_t masksAfter = !masksInHeader && picture.m_Compression == 3 ? 12 : 0;
    // File header, info header, masks and palette precede the pixels: a 40-byte header without
    // masks or palette gives 14 + 40 = 54, and with masks 66.
    const uint32_t pixelOffset = 14 + picture.m_HeaderSize + masksAfter + uint32_t(picture.m_Palette.size());
    Bytes out = {'B', 'M'};
    AppendU32(out, pixelOffset + uint32_t(picture.m_Rows.size()));
    AppendU32(out, 0);
    AppendU32(out, pixelOffset);
    AppendU32(out, picture.m_HeaderSize);
    // The 12-byte header has 16-bit dimensions and ends after the bit depth, so it carries no
    // compression, masks or colour count.
    if (picture.m_HeaderSize == 12)
    {
        AppendU16(out, uint32_t(picture.m_Width));
        AppendU16(out, uint32_t(picture.m_Height));
        AppendU16(out, 1);
        AppendU16(out, picture.m_BitsPerPixel);
    }
    else
    {
        AppendU32(out, uint32_t(picture.m_Width));
        // A negative height keeps its two's complement bits, which is how a top-down image is
        // marked.
        AppendU32(out, uint32_t(picture.m_Height));
        AppendU16(out, 1);
        AppendU16(out, picture.m_BitsPerPixel);
        AppendU32(out, picture.m_Compression);
        AppendU32(out, uint32_t(picture.m_Rows.size()));
        AppendU32(out, 2835);
        AppendU32(out, 2835);
        const uint32_t entry = picture.m_HeaderSize == 12 ? 3 : 4;
        AppendU32(out, uint32_t(picture.m_Palette.size()) / entry);
        AppendU32(out, 0);
        for (uint32_t m : picture.m_Masks)
            AppendU32(out, m);
        // Brings the headers to exactly the length that pixelOffset assumes: unset fields of large
        // headers become zero, and masks beyond the available room are cut off.
        out.resize(14 + picture.m_HeaderSize + masksAfter, 0);
    }
    out.insert(out.end(), picture.m_Palette.begin(), picture.m_Palette.end());
    out.insert(out.end(), picture.m_Rows.begin(), picture.m_Rows.end());
    return out;
}

Bytes WriteJ2k(const SJ2kPicture& picture)
{
    std::vector<opj_image_cmptparm_t> parameters;
    for (const SJ2kComponent& c : picture.m_Components)
    {
        opj_image_cmptparm_t p = {};
        p.dx = c.m_Dx;
        p.dy = c.m_Dy;
        p.w = c.m_Width;
        p.h = c.m_Height;
        p.prec = c.m_Precision;
        p.sgnd = c.m_Signed;
        parameters.push_back(p);
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(parameters.size()), parameters.data(),
                                          OPJ_COLOR_SPACE(picture.m_ColorSpace));
    if (!image)
        return {};
    // The image area on the reference grid; a component with m_Dx 2 has a sample at every second
    // column of it.
    image->x1 = picture.m_Width;
    image->y1 = picture.m_Height;
    for (size_t i = 0; i < picture.m_Components.size(); ++i)
        std::memcpy(image->comps[i].data, picture.m_Components[i].m_Samples.data(),
                    picture.m_Components[i].m_Samples.size() * sizeof(int32_t));

    opj_cparameters_t options;
    opj_set_default_encoder_parameters(&options);
    options.tcp_numlayers = 1;
    options.tcp_rates[0] = 0; // lossless
    options.cp_disto_alloc = 1;
    // One resolution means no wavelet decomposition, so even an image one pixel wide can be
    // encoded.
    options.numresolution = 1;
    // Without the multi-component transform the components are coded independently and may differ
    // in size and number.
    options.tcp_mct = 0;
    opj_codec_t* codec = opj_create_compress(picture.m_Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    Bytes out;
    // The position is kept apart from the vector's size because the encoder can seek back to fill
    // in lengths it learns later.
    struct SSink
    {
        Bytes* m_Out;
        size_t m_Position;
    } sink{&out, 0};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream,
                                  [](void* data, OPJ_SIZE_T size, void* user) -> OPJ_SIZE_T
                                  {
                                      auto* s = static_cast<SSink*>(user);
                                      // Grows only for writes past the end: 4 bytes at position 2
                                      // of a 10-byte output overwrite in place and leave the size
                                      // at 10.
                                      if (s->m_Out->size() < s->m_Position + size)
                                          s->m_Out->resize(s->m_Position + size);
                                      std::memcpy(s->m_Out->data() + s->m_Position, data, size);
                                      s->m_Position += size;
                                      return size;
                                  });
    opj_stream_set_skip_function(stream,
                                 [](OPJ_OFF_T count, void* user) -> OPJ_OFF_T
                                 {
                                     auto* s = static_cast<SSink*>(user);
                                     s->m_Position += size_t(count);
                                     // Skipped bytes become zeros, so the output has no gap if
                                     // nothing is written there later.
                                     if (s->m_Out->size() < s->m_Position)
                                         s->m_Out->resize(s->m_Position);
                                     return count;
                                 });
    opj_stream_set_seek_function(stream,
                                 [](OPJ_OFF_T position, void* user) -> OPJ_BOOL
                                 {
                                     auto* s = static_cast<SSink*>(user);
                                     s->m_Position = size_t(position);
                                     if (s->m_Out->size() < s->m_Position)
                                         s->m_Out->resize(s->m_Position);
                                     return OPJ_TRUE;
                                 });
    // The steps run in this order and stop at the first failure; the objects are released either
    // way, and partial output is discarded.
    const bool ok = opj_setup_encoder(codec, &options, image) && opj_start_compress(codec, image, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? out : Bytes{};
}

} // namespace vx::test
