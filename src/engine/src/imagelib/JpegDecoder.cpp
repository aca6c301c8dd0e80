/*
 * Decodes JPEG data from memory into BGRA pixels through libjpeg. Open wires the error handler and
 * the source callbacks, Start reads the header and begins decompression, and ReadPixels fills the
 * buffer that Decode allocates from the size Start reported. Start and ReadPixels each call
 * setjmp, because a jump target is no longer valid once the function that set it returns. A fatal
 * library error lands there and becomes false, after which the public methods still destroy the
 * decompressor.
 */
#include "vx/imagelib/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace vx::imagelib
{
namespace
{

const JOCTET s_EndOfImage[2] = {0xFF, JPEG_EOI};

// libjpeg unwinds by longjmp: its state lives in this plain record in the caller's frame, and the frame that
// calls setjmp holds no object with a destructor.
struct SJpegRun
{
    jpeg_decompress_struct m_Info = {};
    jpeg_error_mgr m_Error = {};
    jpeg_source_mgr m_Source = {};
    jmp_buf m_Jump;
    CMemorySource* m_Data = nullptr;
    bool m_Started = false;
};

SJpegRun& RunOf(j_common_ptr info)
{
    // m_Info is the record's first member.
    return *reinterpret_cast<SJpegRun*>(info);
}

void OnErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // libjpeg requires that this handler never return to it.
    std::longjmp(RunOf(info).m_Jump, 1);
}

void OnInitSource(j_decompress_ptr info)
{
    RunOf(reinterpret_cast<j_common_ptr>(info)).m_Started = false;
}

boolean OnFillInput(j_decompress_ptr info)
{
    SJpegRun& run = RunOf(reinterpret_cast<j_common_ptr>(info));
    const size_t count = std::min(CJpegDecoder::kInputStep, run.m_Data->GetRemaining());
    // Running out before any byte was delivered is fatal. Later on it is only a warning, and a
    // made-up end marker lets a truncated image finish.
    if (count == 0)
    {
        if (!run.m_Started)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        run.m_Source.next_input_byte = s_EndOfImage;
        run.m_Source.bytes_in_buffer = sizeof(s_EndOfImage);
        return TRUE;
    }
    // The library reads straight from the source's memory. The pointer must be taken before Skip
    // moves the position.
    run.m_Source.next_input_byte = run.m_Data->GetCurrent();
    run.m_Source.bytes_in_buffer = count;
    run.m_Data->Skip(count);
    run.m_Started = true;
    return TRUE;
}

void OnSkipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& source = *info->src;
    // With 10 bytes buffered, a skip of 25 drops those 10, refills and takes the other 15 from
    // what follows. A count of zero or less does nothing.
    while (count > long(source.bytes_in_buffer))
    {
        count -= long(source.bytes_in_buffer);
        OnFillInput(info);
        // Past the end only the fake end-of-image marker remains: nothing left to skip over.
        if (source.next_input_byte == s_EndOfImage)
            return;
    }
    if (count > 0)
    {
        source.next_input_byte += count;
        source.bytes_in_buffer -= size_t(count);
    }
}

void OnTermSource(j_decompress_ptr) {}

void Open(SJpegRun& run, CMemorySource& data)
{
    run.m_Info.err = jpeg_std_error(&run.m_Error);
    run.m_Error.error_exit = OnErrorExit;
    run.m_Data = &data;
    run.m_Source.init_source = OnInitSource;
    run.m_Source.fill_input_buffer = OnFillInput;
    run.m_Source.skip_input_data = OnSkipInput;
    run.m_Source.resync_to_restart = jpeg_resync_to_restart;
    run.m_Source.term_source = OnTermSource;
}

bool Start(SJpegRun& run, uint32_t& width, uint32_t& height)
{
    // Set before the first library call, since even creating the decompressor can fail.
    if (setjmp(run.m_Jump))
        return false;
    jpeg_create_decompress(&run.m_Info);
    // Assigned after creation because jpeg_create_decompress clears the record, keeping the error
    // handler that Open set.
    run.m_Info.src = &run.m_Source;
    jpeg_read_header(&run.m_Info, TRUE);
    // Refused before the library allocates its own buffers for the image.
    if (!IsImageSizeAllowed(run.m_Info.image_width, run.m_Info.image_height, 1))
        return false;
    // Must come after the header, which resets this to a default, and before decompression starts.
    run.m_Info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&run.m_Info);
    width = run.m_Info.output_width;
    height = run.m_Info.output_height;
    return true;
}

bool ReadPixels(SJpegRun& run, uint8_t* pixels)
{
    if (setjmp(run.m_Jump))
        return false;
    jpeg_decompress_struct& info = run.m_Info;
    const size_t stride = size_t(info.output_width) * 4;
    JSAMPROW rows[16];
    while (info.output_scanline < info.output_height)
    {
        // The last batch is cut to the rows left: at row 32 of 35 it asks for 3. The library may
        // deliver fewer, so the row pointers are rebuilt from output_scanline each time round.
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + stride * (info.output_scanline + i);
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool CJpegDecoder::ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height)
{
    m_Source.Reset(data);
    SJpegRun run;
    Open(run, m_Source);
    const bool ok = Start(run, width, height);
    // Also valid when creation itself failed: m_Info starts zeroed, and libjpeg skips the release
    // when it has no memory manager.
    jpeg_destroy_decompress(&run.m_Info);
    return ok;
}

bool CJpegDecoder::Decode(std::span<const uint8_t> data, CDecodedImage& image)
{
    m_Source.Reset(data);
    SJpegRun run;
    Open(run, m_Source);
    CDecodedImage decoded;
    uint32_t width = 0;
    uint32_t height = 0;
    const bool ok = Start(run, width, height) && decoded.Allocate(width, height, 1) &&
                    ReadPixels(run, decoded.GetPixels());
    jpeg_destroy_decompress(&run.m_Info);
    if (ok)
        image = std::move(decoded);
    return ok;
}

} // namespace vx::imagelib
