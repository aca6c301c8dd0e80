// An LZO-compressed PVR container from any bytes: unpacked, then read as a plain one.
#include "FuzzTarget.h"
#include "PvrTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::graphics::SPvrUnpacked unpacked;
    if (vx::graphics::UnpackLzo(std::span<const uint8_t>(data, size), unpacked))
        vx::fuzz::ReadPvrContainer(unpacked.m_Data);
    return 0;
}
