#pragma once

#include "vx/imagelib/ImageDecoder.h"
#include "vx/imagelib/MemorySource.h"

#include <vector>

struct GifFileType;

namespace vx::imagelib
{

// GIF through giflib. Every image of the file becomes one frame of the logical screen; frames are drawn over
// the screen without disposal, so each shows everything drawn before it. A colour index outside the colour
// map gives the pixel (0, 0, 0, 0).
class CGifDecoder final : public CImageDecoder
{
public:
    bool ReadInfo(std::span<const uint8_t> data, uint32_t& width, uint32_t& height) override;
    bool Decode(std::span<const uint8_t> data, CDecodedImage& image) override;

private:
    struct SGraphicControl
    {
        uint8_t m_Flags = 0;       // bit 0: the transparent index is valid
        uint16_t m_Delay = 0;      // hundredths of a second
        uint8_t m_Transparent = 0; // transparent colour index
    };

    // One image record: its rows drawn onto the screen, then the whole screen appended as a frame.
    bool ReadImage(GifFileType* file, std::vector<uint8_t>& screen, CDecodedImage& image);
    // One extension record; graphic control blocks are kept.
    bool ReadExtension(GifFileType* file);

    CMemorySource m_Source;
    std::vector<SGraphicControl> m_Controls;
};

} // namespace vx::imagelib
