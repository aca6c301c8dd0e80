// Provisional log: level 3 lines to stderr only, until the file-backed log lands.
#include "vx/core/Assert.h"
#include "vx/core/Log.h"

#include <cstdarg>
#include <string>

namespace vx::core
{
namespace
{
// Each UTF-16 unit from 0x80 up becomes '?', so a surrogate pair yields two. Null gives an empty
// string.
std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}
} // namespace

CLog::CLog() = default;

CLog& CLog::Instance()
{
    // Never deleted, so code that runs during static destruction can still log.
    static CLog* s_Log = new CLog();
    return *s_Log;
}

bool CLog::Reopen(const char16_t*)
{
    return false;
}

void CLog::WritePrefix(const char* category, int level)
{
    if (level >= LogError)
        std::fprintf(stderr, "[%s][%i]: ", category, level);
}

void CLog::Message(const char* category, int level, const char* format, ...)
{
    // Lower levels return before any formatting is done.
    if (level < LogError)
        return;
    WritePrefix(category, level);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    // The line end is added here, so formats need none of their own.
    std::fputc('\n', stderr);
}

void CLog::MessageW(const char* category, int level, const char16_t* format, ...)
{
    if (level < LogError)
        return;
    WritePrefix(category, level);
    std::fprintf(stderr, "%s\n", Narrow(format).c_str());
}

// Logs and returns, so execution goes on after a failed assertion.
void AssertFailed(const char16_t* expressionFormat, const char16_t* file, int line, ...)
{
    CLog::Instance().Message("assert", LogError, "Assertion failed \"%s\", file \"%s\" line %i",
                             Narrow(expressionFormat).c_str(), Narrow(file).c_str(), line);
}

void ReportMessage(int level, const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char text[2048];
    // Bounded by the buffer: longer text is cut to 2047 characters and a terminator, and the
    // caption is not part of that limit.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    CLog::Instance().Message("message", level, "caption: %s\nmessage: %s", caption, text);
}

} // namespace vx::core
