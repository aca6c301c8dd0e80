// Text conversions over any bytes, read as UTF-8 and as UTF-16. Converting to UTF-8 gives well-formed
// text, which converts back unchanged; converting UTF-16 that came from UTF-8 is lossless.
#include "FuzzTarget.h"

#include "vx/misc/TextConversion.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx::misc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::u16string wide = Utf8ToWide(bytes);
    const std::string narrow = WideToUtf8(wide);
    if (Utf8ToAnsi(narrow) != narrow || Utf8ToWide(narrow) != wide)
        std::abort();

    std::vector<char32_t> points(size + 1);
    const size_t count = DecodeUtf8(bytes, points.data(), points.size());
    if (count > size || points[count] != 0)
        std::abort();
    (void)Utf32ToUtf8(std::u32string_view(points.data(), count));

    std::u16string units(size / 2, u'\0');
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const std::string fromUnits = WideToUtf8(units);
    if (Utf8ToAnsi(fromUnits) != fromUnits)
        std::abort();
    return 0;
}
