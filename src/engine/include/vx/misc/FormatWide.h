#pragma once

#include <cstdarg>
#include <cstddef>

namespace vx::misc
{

// The engine's bounded printf for UTF-16 text; it behaves the same on every platform.
// The result is always terminated and holds at most capacity - 1 characters (output past that is
// dropped); a capacity of 0 writes nothing. Returns `buffer`.
//
// Flags '-', '+', ' ', '0' ('#' is accepted and ignored); width and precision as digits or '*'; 'h' reads
// 16-bit integers ('l', 'L' change nothing: integers are 32-bit, %f reads a double). Conversions:
// d i u o x X (at most 20 digits), p, c (one UTF-16 unit), s (a wide string, null prints "<NULL>"),
// f (precision 6 by default, at most 9, rounded half up), e E g G (argument consumed, nothing printed),
// n (stores the characters produced so far), %%, and w (skips the next format character). Anything else
// prints nothing.
char16_t* FormatWide(char16_t* buffer, size_t capacity, const char16_t* format, va_list args);

// FormatWide with its arguments in line; returns the length of the result in characters.
size_t FormatWideString(char16_t* buffer, size_t capacity, const char16_t* format, ...);

} // namespace vx::misc
