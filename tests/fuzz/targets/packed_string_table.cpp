// A packaged 16-bit string table from any bytes: every string it accepts is read to its terminator and
// found again by its id.
#include "FuzzTarget.h"
#include "Touch.h"

#include "vx/res/PackedStringTable.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::res::CPackedStringTable table;
    if (!table.Read(data, static_cast<uint32_t>(size), vx::IdString("fuzz")))
        return 0;
    table.ForEachString(
        [&](int32_t id, const char16_t* text)
        {
            const std::u16string_view string(text);
            vx::fuzz::Touch(string.data(), string.size() * sizeof(char16_t));
            if (table.Find(id) != text)
                std::abort();
        });
    return 0;
}
