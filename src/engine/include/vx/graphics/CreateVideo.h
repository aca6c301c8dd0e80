#pragma once

#include "vx/graphics/Video.h"

#include <cstdint>
#include <memory>

namespace vx::graphics
{

// The video for an asset's streams: translucent when a mask stream is given, else opaque. Null for a
// format that is not supported (loaded false). A video whose streams do not load is returned unloaded,
// with loaded false; both failures are logged with the file name.
std::unique_ptr<CVideo> CreateVideo(const char* fileName, const uint8_t* colour, uint64_t colourSize,
                                    const uint8_t* mask, uint64_t maskSize, bool& loaded,
                                    mt::CThreadPool* pool);

} // namespace vx::graphics
