// An alpha bindump from any bytes: a block that passes the check answers hit tests at every point of a
// 64 x 64 grid of its first 16 entries, and looks ids up.
#include "FuzzTarget.h"

#include "vx/res/AlphaBindump.h"

#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx::res;
    const std::span<const uint8_t> block(data, size);
    if (!CAlphaBindump::Validate(block))
        return 0;
    const CAlphaBindump masks(block);
    for (uint32_t entry = 0; entry < masks.GetEntryCount() && entry < 16; ++entry)
    {
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                (void)masks.HitTest(static_cast<int>(entry), x, y);
        (void)masks.Find(vx::IdString(("mask" + std::to_string(entry)).c_str()));
    }
    return 0;
}
