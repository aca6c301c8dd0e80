// An input replay file from any bytes, parsed in memory and read from a stream: both keep the same whole
// events, never more than the bytes hold.
#include "FuzzTarget.h"

#include "vx/app/InputReplay.h"

#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using vx::app::CInputReplay;
    CInputReplay parsed;
    const bool parsedOk = parsed.ParseReplay(std::span<const uint8_t>(data, size));
    if (parsed.GetEvents().size() > size / CInputReplay::EventSize)
        std::abort();

    CInputReplay loaded;
    std::FILE* file = size ? ::fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::tmpfile();
    if (!file)
        return 0;
    const bool loadedOk = loaded.Load(file);
    std::fclose(file);
    if (loadedOk != parsedOk || loaded.GetEvents().size() != parsed.GetEvents().size())
        std::abort();
    return 0;
}
