#pragma once

#include "vx/misc/Clock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vx::misc
{

// Log levels: 0 detail, 1 information, 2 warning, 3 error (mirrored to stderr).
enum LogLevel : int
{
    LogDetail = 0,
    LogInfo = 1,
    LogWarning = 2,
    LogError = 3,
};

// Sees every line as it is logged, file or no file (tests assert log lines through this).
class ILogObserver
{
public:
    virtual ~ILogObserver() = default;
    // text is the formatted UTF-8 text without prefix or newline.
    virtual void OnLogLine(const char* category, int level, std::string_view text) = 0;
};

// The one process-wide text log. Each line is composed whole and written under a lock, so lines of
// several threads never interleave; lines of level 3 and up also go to stderr, and flush both streams.
class CLog
{
public:
    // Created on first use in the temporary folder as "startup.vxlog", never destroyed.
    static CLog& Instance();

    // A private log over the UTF-8 path (tests); opened the same way as the process-wide one.
    CLog(const char* path, const IClock& clock);
    ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // Moves the log to the UTF-16 path and restarts the time stamps; succeeds at most once per log.
    bool Reopen(const char16_t* path);

    void Message(const char* category, int level, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Wide format of the engine's own formatter; wide string arguments are passed with %ls.
    void MessageW(const char* category, int level, const char16_t* format, ...);
    void WritePrefix(const char* category, int level);
    // Whether a line of the level goes anywhere: to the file, to stderr (level 3 and up) or to an observer.
    // Message drops the others before formatting them.
    bool Accepts(int level) const { return level >= LogError || m_Heard.load(std::memory_order_relaxed); }
    void Flush();

    void AddObserver(ILogObserver* observer);
    void RemoveObserver(ILogObserver* observer);

    bool HasFile() const { return m_File != nullptr; }

private:
    // The prefix is cut to this many bytes, terminator included.
    static constexpr size_t s_PrefixSize = 128;

    // Writes the line [prefix][text]\n, whose text starts at textStart; lines have no terminator.
    void WriteLine(const char* category, int level, std::string_view line, size_t textStart);
    void WriteText(const char* category, int level, std::string_view text);
    // Writes the prefix into out, which holds s_PrefixSize bytes, and answers its length.
    size_t FormatPrefix(char* out, const char* category, int level) const;
    // Call with the lock held, after a change to the file or the observers.
    void UpdateHeard();
    static std::FILE* OpenFile(const char* path);

    std::FILE* m_File = nullptr;
    const IClock& m_Clock;
    uint32_t m_StartTime = 0;
    bool m_Reopened = false;
    std::mutex m_Mutex;
    std::vector<ILogObserver*> m_Observers;
    // A file is open or an observer is listening.
    std::atomic<bool> m_Heard = false;
};

// Shows a report to the user; answers false when no box could be shown.
using MessageBoxHook = bool (*)(const char* caption, const char* text);
// Installs the hook ReportMessage calls from level 2 up (none by default); returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Formats a captioned text (cut to 2047 bytes), logs it, flushes, and from level 2 up shows it.
void ReportMessage(int level, const char* caption, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace vx::misc

#define VX_LOG(category, level, ...) ::vx::misc::CLog::Instance().Message(category, level, __VA_ARGS__)
