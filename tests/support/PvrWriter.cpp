/*
 * Builds PVR files byte by byte, and LZO-packed data to go in them, with all numbers
 * little-endian.
 */
#include "support/PvrWriter.h"

#include "vx/graphics/PvrContainer.h"
#include "vx/misc/LittleEndian.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstdlib>

namespace vx::test
{

std::vector<uint8_t> WritePvr(uint32_t flags, uint32_t width, uint32_t height, std::span<const uint8_t> data)
{
    // The vector starts zeroed, so header fields not written below read as 0. Height comes before
    // width in the file, the reverse of the parameters.
    std::vector<uint8_t> out(graphics::kPvrHeaderSize + data.size());
    misc::WriteLeU32(out.data(), graphics::kPvrHeaderSize);
    misc::WriteLeU32(out.data() + 4, height);
    misc::WriteLeU32(out.data() + 8, width);
    misc::WriteLeU32(out.data() + 16, flags);
    misc::WriteLeU32(out.data() + 20, uint32_t(data.size()));
    out[44] = 'P';
    out[45] = 'V';
    out[46] = 'R';
    out[47] = '!';
    misc::WriteLeU32(out.data() + 48, 1);
    std::copy(data.begin(), data.end(), out.begin() + graphics::kPvrHeaderSize);
    return out;
}

std::vector<uint8_t> PackLzo(std::span<const uint8_t> bytes)
{
    // Room for LZO1X's worst case, where data that won't pack grows, and for the trailer: 1,600
    // bytes need 1,600 + 100 + 64 + 3 + 8 = 1,775.
    std::vector<uint8_t> out(bytes.size() + bytes.size() / 16 + 64 + 3 + 8);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint size = 0;
    if (lzo_init() != LZO_E_OK ||
        lzo1x_1_compress(bytes.data(), bytes.size(), out.data(), &size, work.data()) != LZO_E_OK)
        std::abort(); // the compressor fails only when the library is broken
    // Cuts the worst-case buffer to the packed size and the 8 trailer bytes.
    out.resize(size + 8);
    misc::WriteLeU32(out.data() + size, 0xDEADBEEF);
    misc::WriteLeU32(out.data() + size + 4, uint32_t(bytes.size()));
    return out;
}

} // namespace vx::test
