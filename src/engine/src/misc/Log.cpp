#include "vx/misc/Log.h"

#include "platform/os/SystemFolders.h"
#include "vx/misc/FormatWide.h"
#include "vx/misc/SystemClock.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <fcntl.h>
#include <unistd.h>

namespace vx::misc
{
namespace
{
constexpr const char* s_StartupLogName = "startup.vxlog";
constexpr size_t s_ReportTextSize = 2048;

std::atomic<MessageBoxHook> g_MessageBoxHook{nullptr};

uint32_t LowTicks(const IClock& clock)
{
    return static_cast<uint32_t>(clock.NowMs());
}

std::string VFormat(const char* format, va_list args)
{
    char stackBuffer[1024];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(stackBuffer, sizeof(stackBuffer), format, copy);
    va_end(copy);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < sizeof(stackBuffer))
        return std::string(stackBuffer, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The wide formatter is bounded: grow until the text fits, up to a sane limit.
std::string VFormatWideToUtf8(const char16_t* format, va_list args)
{
    constexpr size_t s_MaxChars = 1u << 20;
    for (size_t capacity = 1024;; capacity *= 2)
    {
        std::u16string buffer(capacity, u'\0');
        va_list copy;
        va_copy(copy, args);
        FormatWide(buffer.data(), capacity, format, copy);
        va_end(copy);
        const size_t length = std::char_traits<char16_t>::length(buffer.c_str());
        if (length + 1 < capacity || capacity >= s_MaxChars)
            return ToUtf8(std::u16string_view(buffer.data(), length));
    }
}
} // namespace

CLog& CLog::Instance()
{
    static CLog* s_Log =
        new CLog((platform::TempDirectory() + s_StartupLogName).c_str(), CSystemClock::Instance());
    return *s_Log;
}

CLog::CLog(const char* path, const IClock& clock)
    : m_File(OpenFile(path)), m_Clock(clock), m_StartTime(LowTicks(clock))
{
}

CLog::~CLog()
{
    if (m_File)
        std::fclose(m_File);
}

// Never follows a link planted at the path and keeps the file private to the user; a refused open
// leaves the log without a file.
std::FILE* CLog::OpenFile(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "w");
    if (!file)
        ::close(fd);
    return file;
}

bool CLog::Reopen(const char16_t* path)
{
    {
        const std::lock_guard lock(m_Mutex);
        if (m_Reopened)
            return false;
        m_StartTime = LowTicks(m_Clock);
        if (m_File)
            std::fclose(m_File);
        m_File = OpenFile(ToUtf8(path ? path : u"").c_str());
        m_Reopened = m_File != nullptr;
    }
    Message("log", LogInfo, "log created");
    return m_Reopened;
}

std::string CLog::FormatPrefix(const char* category, int level) const
{
    const uint32_t elapsed = LowTicks(m_Clock) - m_StartTime;
    char prefix[128];
    std::snprintf(prefix, sizeof(prefix), "[%02u:%02u:%02u:%03u][%s][%i]: ", elapsed / 3600000,
                  elapsed / 60000 % 60, elapsed / 1000 % 60, elapsed % 1000, category, level);
    return prefix;
}

void CLog::WritePrefix(const char* category, int level)
{
    const std::string prefix = FormatPrefix(category, level);
    const std::lock_guard lock(m_Mutex);
    if (m_File)
        std::fputs(prefix.c_str(), m_File);
    if (level >= LogError)
        std::fputs(prefix.c_str(), stderr);
}

void CLog::WriteLine(const char* category, int level, std::string_view text)
{
    std::string line = FormatPrefix(category, level);
    line.append(text);
    line.push_back('\n');

    const std::lock_guard lock(m_Mutex);
    if (m_File)
        std::fwrite(line.data(), 1, line.size(), m_File);
    if (level >= LogError)
    {
        std::fwrite(line.data(), 1, line.size(), stderr);
        if (m_File)
            std::fflush(m_File);
        std::fflush(stderr);
    }
    for (ILogObserver* observer : m_Observers)
        observer->OnLogLine(category, level, text);
}

void CLog::Message(const char* category, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormat(format, args);
    va_end(args);
    WriteLine(category, level, text);
}

void CLog::MessageW(const char* category, int level, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormatWideToUtf8(format, args);
    va_end(args);
    WriteLine(category, level, text);
}

void CLog::Flush()
{
    const std::lock_guard lock(m_Mutex);
    if (m_File)
        std::fflush(m_File);
    std::fflush(stderr);
}

void CLog::AddObserver(ILogObserver* observer)
{
    const std::lock_guard lock(m_Mutex);
    m_Observers.push_back(observer);
}

void CLog::RemoveObserver(ILogObserver* observer)
{
    const std::lock_guard lock(m_Mutex);
    std::erase(m_Observers, observer);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return g_MessageBoxHook.exchange(hook);
}

void ReportMessage(int level, const char* caption, const char* format, ...)
{
    char text[s_ReportTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);

    CLog& log = CLog::Instance();
    log.Message("message", level, "caption: %s\nmessage: %s", caption, text);
    log.Flush();
    if (level >= LogWarning)
    {
        if (const MessageBoxHook hook = g_MessageBoxHook.load())
            hook(caption, text);
    }
}

} // namespace vx::misc
