/*
 * Formats a failed assertion's UTF-16 expression into a fixed stack buffer, then logs it as UTF-8
 * at error level with the file and line; control then returns to the caller.
 */
#include "vx/misc/Assert.h"

#include "vx/misc/FormatWide.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <cstdarg>
#include <cstddef>

namespace vx::misc
{
namespace
{
// Counts the terminator, so at most 99 characters of the expression are logged.
constexpr size_t s_AssertTextSize = 100;
} // namespace

void AssertFailed(const char16_t* expressionFormat, const char16_t* file, int line, ...)
{
    va_list args;
    va_start(args, line);
    char16_t expression[s_AssertTextSize];
    FormatWide(expression, s_AssertTextSize, expressionFormat, args);
    va_end(args);
    CLog::Instance().Message("assert", LogError, "Assertion failed \"%s\", file \"%s\" line %i",
                             ToUtf8(expression).c_str(), ToUtf8(file).c_str(), line);
}

} // namespace vx::misc
