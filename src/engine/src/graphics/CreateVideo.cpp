/*
 * Builds a WebM video object with or without a separate mask stream, loads it from memory and
 * reports the outcome through `loaded`. A failed load still returns the object, so callers must
 * test `loaded` and not the pointer.
 */
#include "vx/graphics/CreateVideo.h"

#include "vx/graphics/WebMOpaqueVideo.h"
#include "vx/graphics/WebMTranslucentVideo.h"
#include "vx/misc/Log.h"

#include <cstring>

namespace vx::graphics
{
namespace
{

constexpr const char* kLogCategory = "graphics";

} // namespace

std::unique_ptr<CVideo> CreateVideo(const char* fileName, const uint8_t* colour, uint64_t colourSize,
                                    const uint8_t* mask, uint64_t maskSize, bool& loaded,
                                    mt::CThreadPool* pool)
{
    // Matches the text anywhere in the name and in lower case only.
    if (std::strstr(fileName, ".ogv"))
    {
        VX_LOG(kLogCategory, misc::LogError, "Video format is not supported: %s", fileName);
        loaded = false;
        return nullptr;
    }

    std::unique_ptr<CVideo> video;
    // A mask pointer with size 0 counts as no mask.
    const bool translucent = mask && maskSize != 0;
    if (translucent)
    {
        video = std::make_unique<CWebMTranslucentVideo>(pool);
        loaded = video->Load(colour, colourSize, mask, maskSize);
    }
    else
    {
        video = std::make_unique<CWebMOpaqueVideo>(pool);
        loaded = video->Load(colour, colourSize);
    }
    if (!loaded)
        VX_LOG(kLogCategory, misc::LogError,
               translucent ? "Can't load translucent video: %s" : "Can't load opaque video: %s", fileName);
    return video;
}

} // namespace vx::graphics
