#include "vx/graphics/CreateVideo.h"

#include "vx/core/Log.h"
#include "vx/graphics/WebMOpaqueVideo.h"
#include "vx/graphics/WebMTranslucentVideo.h"

#include <cstring>

namespace vx::graphics
{

std::unique_ptr<CVideo> CreateVideo(const char* fileName, const uint8_t* colour, uint64_t colourSize,
                                    const uint8_t* mask, uint64_t maskSize, bool& loaded,
                                    mt::CThreadPool* pool)
{
    loaded = true;
    if (std::strstr(fileName, ".ogv"))
    {
        core::CLog::Instance().Message("graphics", core::LogError, "Video format is not supported: %s",
                                       fileName);
        loaded = false;
        return nullptr;
    }
    std::unique_ptr<CVideo> video;
    if (mask && maskSize != 0)
    {
        video = std::make_unique<CWebMTranslucentVideo>(pool);
        loaded = video->Load(colour, colourSize, mask, maskSize);
        if (!loaded)
            core::CLog::Instance().Message("graphics", core::LogError, "Can't load translucent video: %s",
                                           fileName);
    }
    else
    {
        video = std::make_unique<CWebMOpaqueVideo>(pool);
        loaded = video->Load(colour, colourSize);
        if (!loaded)
            core::CLog::Instance().Message("graphics", core::LogError, "Can't load opaque video: %s",
                                           fileName);
    }
    return video;
}

} // namespace vx::graphics
