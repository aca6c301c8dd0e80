/*
 * Owns the pixels of a decoded picture, four bytes each with frames laid end to end, and keeps the
 * size limit that decoders also test. Allocate sets the dimensions and a frame count, which may be
 * zero, and AppendFrame then grows the buffer by one frame per call.
 */
#include "vx/imagelib/DecodedImage.h"

#include "vx/misc/Log.h"

#include "ImageLibLog.h"

namespace vx::imagelib
{

bool IsImageSizeAllowed(uint32_t width, uint32_t height, uint32_t frames, uint64_t extraBytes)
{
    // Sides within the cap keep the 64-bit product far from overflow for any 32-bit frame count.
    if (width <= kMaxImageSide && height <= kMaxImageSide &&
        uint64_t(width) * height * 4 * frames + extraBytes <= kMaxImageBytes)
        return true;
    VX_LOG(kImageLibLogCategory, misc::LogError, "Image is too large: %u x %u, %u frames", width, height,
           frames);
    return false;
}

bool CDecodedImage::Allocate(uint32_t width, uint32_t height, uint32_t frames)
{
    // Runs before the size test, so a refused request leaves an empty image, not the previous one.
    Clear();
    if (!IsImageSizeAllowed(width, height, frames))
        return false;
    // At least one byte, so that an empty image still owns a buffer.
    const size_t bytes = size_t(width) * height * 4 * frames;
    m_Pixels.reset(static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1)));
    if (!m_Pixels)
        return false;
    m_Width = width;
    m_Height = height;
    m_FrameCount = frames;
    return true;
}

uint8_t* CDecodedImage::AppendFrame(uint64_t extraBytes)
{
    if (!IsImageSizeAllowed(m_Width, m_Height, m_FrameCount + 1, extraBytes))
        return nullptr;
    const size_t frameSize = GetFrameSize();
    const size_t bytes = frameSize * (m_FrameCount + 1);
    auto* grown = static_cast<uint8_t*>(std::realloc(m_Pixels.get(), bytes ? bytes : 1));
    if (!grown)
        return nullptr;
    // The old block now belongs to realloc's result, so it is let go without being freed again.
    m_Pixels.release();
    m_Pixels.reset(grown);
    // With two 400-byte frames held, this returns offset 800 and the count becomes 3.
    return grown + frameSize * m_FrameCount++;
}

void CDecodedImage::Clear()
{
    m_Width = 0;
    m_Height = 0;
    m_FrameCount = 0;
    m_Pixels.reset();
    m_FrameDelays.clear();
    m_SourcePath = CPathString();
}

} // namespace vx::imagelib
