#pragma once

#include <string>
#include <string_view>

namespace vx::platform
{

// UTF-8 <-> UTF-16 for the text SDL hands over (typed text, clipboard, titles). Malformed sequences and
// unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace vx::platform
