// A string-table XML from any bytes, packed both ways; the 16-bit table, written in its packaged form and
// read back, finds every string it had.
#include "FuzzTarget.h"
#include "Touch.h"

#include "vx/res/PackedStringTable.h"
#include "vx/res/StringTable.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx::res;
    const char* xml = reinterpret_cast<const char*>(data);
    CStringTable wide;
    CStringTable points;
    if (!ParseStringTable(wide, xml, size, false) || !ParseStringTable(points, xml, size, true))
        return 0;
    vx::fuzz::Touch(points.data.get(), points.size);

    CPackedStringTable parsed;
    parsed.Adopt(wide);
    const std::vector<uint8_t> packed = WritePackedStringTable(wide);
    CPackedStringTable reread;
    if (!reread.Read(packed.data(), static_cast<uint32_t>(packed.size()), vx::IdString("fuzz")))
        std::abort();
    parsed.ForEachString(
        [&](int32_t id, const char16_t* text)
        {
            const char16_t* again = reread.Find(id);
            if (!again || std::u16string_view(again) != std::u16string_view(text))
                std::abort();
        });
    return 0;
}
