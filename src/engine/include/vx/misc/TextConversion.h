#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between narrow and wide text. Wide text is UTF-16; the ANSI code page is UTF-8, so the
// ANSI forms are the UTF-8 ones under their historic names. Malformed input (invalid or cut-short UTF-8,
// unpaired surrogates) becomes U+FFFD; nothing is read past the end of the source.
namespace vx::misc
{

std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

// For paths and wide texts in log lines.
inline std::string ToUtf8(std::u16string_view text)
{
    return WideToUtf8(text);
}

inline std::u16string AnsiToWide(std::string_view text)
{
    return Utf8ToWide(text);
}

inline std::string WideToAnsi(std::u16string_view text)
{
    return WideToUtf8(text);
}

// Well-formed UTF-8 comes back unchanged; malformed sequences are replaced.
inline std::string Utf8ToAnsi(std::string_view text)
{
    return WideToAnsi(Utf8ToWide(text));
}

inline void AssignAnsiToWide(std::u16string& target, std::string_view text)
{
    target = AnsiToWide(text);
}

// Historic name of the call sites that converted through a shared buffer; the result is an own copy.
inline std::u16string AnsiToWideStatic(std::string_view text)
{
    return AnsiToWide(text);
}

// UTF-32 (one code point per unit) to UTF-16 and UTF-8; invalid code points become U+FFFD.
std::u16string Utf32ToWide(std::u32string_view text);
std::string Utf32ToUtf8(std::u32string_view text);

// Decodes UTF-8 up to the end of `text` or its first zero byte into `out`, which has room for `capacity`
// code points including the zero terminator (one per byte plus one is always enough). Returns the number
// of code points written before the terminator.
size_t DecodeUtf8(std::string_view text, char32_t* out, size_t capacity);

} // namespace vx::misc
