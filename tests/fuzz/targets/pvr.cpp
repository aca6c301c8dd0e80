// A plain PVR container from any bytes.
#include "FuzzTarget.h"
#include "PvrTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::fuzz::ReadPvrContainer(std::span<const uint8_t>(data, size));
    return 0;
}
