#pragma once

#include <cstdint>
#include <cstdio>

namespace vx::core
{

// Log levels: 0 detail, 1 information, 2 warning, 3 error (mirrored to stderr).
enum LogLevel : int
{
    LogDetail = 0,
    LogInfo = 1,
    LogWarning = 2,
    LogError = 3,
};

// The one process-wide text log. Created on first use, never destroyed.
class CLog
{
public:
    static CLog& Instance();

    // Moves the log to the UTF-16 path; succeeds at most once per process.
    bool Reopen(const char16_t* path);

    void Message(const char* category, int level, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Wide format of the engine's own formatter; wide string arguments are passed with %ls.
    void MessageW(const char* category, int level, const char16_t* format, ...);
    void WritePrefix(const char* category, int level);

private:
    CLog();

    std::FILE* m_File = nullptr;
    uint32_t m_StartTime = 0;
    bool m_Reopened = false;
};

// Formats a captioned text, logs it and from level 2 up shows it in a message box.
void ReportMessage(int level, const char* caption, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace vx::core

#define VX_LOG(category, level, ...) ::vx::core::CLog::Instance().Message(category, level, __VA_ARGS__)
