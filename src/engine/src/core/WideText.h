#pragma once

#include <cstdarg>
#include <string>

namespace vx::core::detail
{

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string WideToUtf8(const char16_t* text);
// Formats a wide printf-style format (string arguments are const char16_t*) as UTF-8; a non-zero
// maxChars cuts the wide text to maxChars - 1 characters first.
std::string FormatWideToUtf8(const char16_t* format, va_list args, size_t maxChars);

} // namespace vx::core::detail
