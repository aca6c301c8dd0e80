#pragma once

#include "vx/misc/PathString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vx::imagelib
{

// Largest side and largest pixel memory a decode may allocate; bigger images are refused before allocation.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImageBytes = uint64_t(1) << 30;

// True when frames × width × height BGRA pixels plus extraBytes of work memory stay within the caps;
// otherwise logs the refusal ("imagelib", level 3).
bool IsImageSizeAllowed(uint32_t width, uint32_t height, uint32_t frames, uint64_t extraBytes = 0);

// The decoders' result: frame after frame of width × height pixels, 4 bytes each (blue, green, red, alpha),
// rows top to bottom. The pixel buffer comes from the C heap.
class CDecodedImage
{
public:
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetFrameCount() const { return m_FrameCount; }
    // Bytes of one frame: 4 × width × height.
    size_t GetFrameSize() const { return size_t(m_Width) * m_Height * 4; }
    const uint8_t* GetPixels() const { return m_Pixels.get(); }
    uint8_t* GetPixels() { return m_Pixels.get(); }
    // Display time of each frame in milliseconds; may hold fewer entries than frames.
    const std::vector<int>& GetFrameDelays() const { return m_FrameDelays; }
    // The file the image was read from; empty when it was decoded from a data block.
    const CPathString& GetSourcePath() const { return m_SourcePath; }

    // Replaces the pixels by an uninitialised buffer of frames × width × height pixels. False when the size
    // is refused or memory runs out; the image is then empty.
    bool Allocate(uint32_t width, uint32_t height, uint32_t frames);
    // Appends one uninitialised frame and answers it, or null (image unchanged) when the grown size is
    // refused or memory runs out. extraBytes is work memory the caller holds beside the image.
    uint8_t* AppendFrame(uint64_t extraBytes);
    void SetFrameDelays(std::vector<int> delays) { m_FrameDelays = std::move(delays); }
    void SetSourcePath(CPathString path) { m_SourcePath = std::move(path); }
    void Clear();

private:
    struct SFree
    {
        void operator()(uint8_t* pixels) const { std::free(pixels); }
    };

    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_FrameCount = 0;
    std::unique_ptr<uint8_t, SFree> m_Pixels;
    std::vector<int> m_FrameDelays;
    CPathString m_SourcePath;
};

} // namespace vx::imagelib
