#pragma once

#include "Touch.h"

#include "vx/graphics/PvrContainer.h"

#include <cstdlib>
#include <span>

namespace vx::fuzz
{

// What a surface takes from a container: its size and format read, then its top level prepared for an
// upload, which must hold exactly the pixels of a level of that size.
inline void ReadPvrContainer(std::span<const uint8_t> container)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    if (!graphics::ReadPvr(&width, &height, &format, container))
        return;
    graphics::SPvrUpload upload;
    if (!graphics::PreparePvrUpload(container, width, upload))
        return;
    if (upload.m_Width != width || upload.m_Height != height)
        std::abort();
    Touch(upload.m_Pixels.data(), upload.m_Pixels.size());
}

} // namespace vx::fuzz
