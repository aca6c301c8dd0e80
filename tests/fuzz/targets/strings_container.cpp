// A multi-language strings container from any bytes: each table it accepts lies inside it and is read as
// a packaged string table.
#include "FuzzTarget.h"
#include "Touch.h"

#include "vx/res/PackedStringTable.h"
#include "vx/res/StringsContainer.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx::res;
    const vx::IdString assetId("fuzz");
    CStringsContainer container;
    if (container.Read(data, static_cast<uint32_t>(size), assetId) != CStringsContainer::EResult::Ok)
        return 0;
    for (const CStringsContainer::STable& table : container.Tables())
    {
        if (table.data < data || table.data + table.size > data + size)
            std::abort();
        CPackedStringTable strings;
        if (strings.Read(table.data, table.size, assetId))
            strings.ForEachString([](int32_t, const char16_t* text)
                                  { vx::fuzz::Touch(text, std::u16string_view(text).size() * 2); });
    }
    if (!container.Choose(vx::IdString("de")))
        std::abort();
    return 0;
}
