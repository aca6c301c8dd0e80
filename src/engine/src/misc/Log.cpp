/*
 * Composes lines from a time, category and level prefix plus text, writes them to a file, copies
 * errors to stderr and passes the text to observers. The shared instance starts with a file in the
 * temporary folder and can be moved once to another path. Lines are formatted before the mutex is
 * taken; the lock then covers the file and the observer list. Reported messages pass through the
 * same log, are flushed, and from warning level up also reach an optional hook.
 */
#include "vx/misc/Log.h"

#include "platform/os/SystemFolders.h"
#include "vx/misc/FormatWide.h"
#include "vx/misc/SystemClock.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vx::misc
{
namespace
{
constexpr const char* s_StartupLogName = "startup.vxlog";
constexpr size_t s_ReportTextSize = 2048;
// Room for a line composed on the stack: the prefix and this much text; longer text goes to the heap.
constexpr size_t s_InlineTextSize = 1024;

std::atomic<MessageBoxHook> g_MessageBoxHook{nullptr};

uint32_t LowTicks(const IClock& clock)
{
    return static_cast<uint32_t>(clock.NowMs());
}

// Appends value in decimal with at least width digits, zeros in front.
char* AppendPadded(char* out, uint32_t value, size_t width)
{
    // Ten digits hold the largest uint32_t, 4294967295.
    char digits[10];
    const char* const end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    const size_t count = static_cast<size_t>(end - digits);
    for (size_t i = count; i < width; ++i)
        *out++ = '0';
    std::memcpy(out, digits, count);
    return out + count;
}

// Copies what fits of the text into out[length, capacity) and answers the new length.
size_t AppendCut(char* out, size_t length, size_t capacity, std::string_view text)
{
    // Needs length <= capacity, or the unsigned subtraction would wrap and the copy would overrun.
    const size_t count = std::min(text.size(), capacity - length);
    std::memcpy(out + length, text.data(), count);
    return length + count;
}

// The wide formatter is bounded: grow until the text fits, up to a sane limit.
std::string VFormatWideToUtf8(const char16_t* format, va_list args)
{
    constexpr size_t s_MaxChars = 1u << 20;
    for (size_t capacity = 1024;; capacity *= 2)
    {
        std::u16string buffer(capacity, u'\0');
        va_list copy;
        // Each attempt needs its own copy, so that it reads the arguments from the start.
        va_copy(copy, args);
        FormatWide(buffer.data(), capacity, format, copy);
        va_end(copy);
        const size_t length = std::char_traits<char16_t>::length(buffer.c_str());
        // A text that fills the buffer may have been cut, so it is formatted again with twice the
        // room; at 1048576 characters it is accepted as it is.
        if (length + 1 < capacity || capacity >= s_MaxChars)
            return ToUtf8(std::u16string_view(buffer.data(), length));
    }
}
} // namespace

CLog& CLog::Instance()
{
    // Never deleted, so code that runs during static destruction can still log.
    static CLog* s_Log =
        new CLog((platform::TempDirectory() + s_StartupLogName).c_str(), CSystemClock::Instance());
    return *s_Log;
}

CLog::CLog(const char* path, const IClock& clock)
    : m_File(OpenFile(path)), m_Clock(clock), m_StartTime(LowTicks(clock))
{
    UpdateHeard();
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
        // Only a successful reopening blocks later ones. After a failed open the old file is
        // already closed, but another path can be tried.
        if (m_Reopened)
            return false;
        m_StartTime = LowTicks(m_Clock);
        if (m_File)
            std::fclose(m_File);
        m_File = OpenFile(ToUtf8(path ? path : u"").c_str());
        m_Reopened = m_File != nullptr;
        UpdateHeard();
    }
    // Sent after the lock is released, because writing the line takes the same mutex.
    Message("log", LogInfo, "log created");
    return m_Reopened;
}

// Has to follow each change to the file or the observers; apart from the constructor, callers hold
// the mutex.
void CLog::UpdateHeard()
{
    m_Heard.store(m_File != nullptr || !m_Observers.empty(), std::memory_order_relaxed);
}

// "[hh:mm:ss:mmm][category][level]: ", hours not wrapped, cut to fit with its terminator.
size_t CLog::FormatPrefix(char* out, const char* category, int level) const
{
    // Unsigned subtraction stays right across one wrap of the 32-bit tick count: a start of
    // 4294967290 and a current value of 4 give 10 ms.
    const uint32_t elapsed = LowTicks(m_Clock) - m_StartTime;
    char time[32];
    char* end = time;
    *end++ = '[';
    // For example, 3723004 ms becomes [01:02:03:004].
    end = AppendPadded(end, elapsed / 3600000, 2);
    *end++ = ':';
    end = AppendPadded(end, elapsed / 60000 % 60, 2);
    *end++ = ':';
    end = AppendPadded(end, elapsed / 1000 % 60, 2);
    *end++ = ':';
    end = AppendPadded(end, elapsed % 1000, 3);
    *end++ = ']';
    *end++ = '[';
    char levelText[12];
    const char* const levelEnd = std::to_chars(levelText, levelText + sizeof(levelText), level).ptr;

    // Keeps one byte back for the terminator; a long category uses up the room of the parts after
    // it.
    constexpr size_t capacity = s_PrefixSize - 1;
    size_t length = AppendCut(out, 0, capacity, std::string_view(time, static_cast<size_t>(end - time)));
    length = AppendCut(out, length, capacity, category);
    length = AppendCut(out, length, capacity, "][");
    length = AppendCut(out, length, capacity,
                       std::string_view(levelText, static_cast<size_t>(levelEnd - levelText)));
    length = AppendCut(out, length, capacity, "]: ");
    out[length] = '\0';
    return length;
}

// Writes the prefix alone, with no line end, flush or observer call.
void CLog::WritePrefix(const char* category, int level)
{
    char prefix[s_PrefixSize];
    const size_t length = FormatPrefix(prefix, category, level);
    const std::lock_guard lock(m_Mutex);
    if (m_File)
        std::fwrite(prefix, 1, length, m_File);
    if (level >= LogError)
        std::fwrite(prefix, 1, length, stderr);
}

// The line must end in a newline, and textStart is the length of its prefix.
void CLog::WriteLine(const char* category, int level, std::string_view line, size_t textStart)
{
    const std::lock_guard lock(m_Mutex);
    if (m_File)
        std::fwrite(line.data(), 1, line.size(), m_File);
    if (level >= LogError)
    {
        std::fwrite(line.data(), 1, line.size(), stderr);
        // Errors are flushed at once so that they reach the file even if the process dies right
        // after.
        if (m_File)
            std::fflush(m_File);
        std::fflush(stderr);
    }
    // Observers get the text without the prefix and the newline.
    const std::string_view text = line.substr(textStart, line.size() - textStart - 1);
    // Runs under the mutex, so a slow observer holds up other threads, and one that changed the
    // list here would disturb the loop. The text view is valid only during the call.
    for (ILogObserver* observer : m_Observers)
        observer->OnLogLine(category, level, text);
}

void CLog::WriteText(const char* category, int level, std::string_view text)
{
    char prefix[s_PrefixSize];
    const size_t prefixLength = FormatPrefix(prefix, category, level);
    std::string line;
    line.reserve(prefixLength + text.size() + 1);
    line.append(prefix, prefixLength);
    line.append(text);
    line.push_back('\n');
    WriteLine(category, level, line, prefixLength);
}

// The line is composed whole on the stack when it fits; the text of a failed format is empty.
void CLog::Message(const char* category, int level, const char* format, ...)
{
    if (!Accepts(level))
        return;
    char line[s_PrefixSize + s_InlineTextSize];
    const size_t textStart = FormatPrefix(line, category, level);
    const size_t room = sizeof(line) - textStart;

    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Formats from a copy, so args is still unread if a second pass is needed.
    const int formatted = std::vsnprintf(line + textStart, room, format, copy);
    va_end(copy);
    const size_t length = formatted < 0 ? 0 : static_cast<size_t>(formatted);
    // vsnprintf reports the full length without the terminator, so a smaller value means nothing
    // was cut, and the newline can take the terminator's place.
    if (length < room)
    {
        line[textStart + length] = '\n';
        WriteLine(category, level, std::string_view(line, textStart + length + 1), textStart);
    }
    else
    {
        // The extra byte takes the terminator and is dropped again by the resize.
        std::string text(length + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(length);
        WriteText(category, level, text);
    }
    va_end(args);
}

void CLog::MessageW(const char* category, int level, const char16_t* format, ...)
{
    if (!Accepts(level))
        return;
    va_list args;
    va_start(args, format);
    const std::string text = VFormatWideToUtf8(format, args);
    va_end(args);
    WriteText(category, level, text);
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
    // The pointer is not owned, so the observer must be removed before it is destroyed; one added
    // twice gets each line twice.
    m_Observers.push_back(observer);
    UpdateHeard();
}

void CLog::RemoveObserver(ILogObserver* observer)
{
    const std::lock_guard lock(m_Mutex);
    // Drops every entry for this observer, and an unknown one is ignored.
    std::erase(m_Observers, observer);
    UpdateHeard();
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    // Returns the previous hook so that a caller can restore it; null turns the hook off.
    return g_MessageBoxHook.exchange(hook);
}

void ReportMessage(int level, const char* caption, const char* format, ...)
{
    char text[s_ReportTextSize];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 2047 bytes plus the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);

    CLog& log = CLog::Instance();
    log.Message("message", level, "caption: %s\nmessage: %s", caption, text);
    // Flushed before the hook runs, so the message is already written out if the hook blocks.
    log.Flush();
    if (level >= LogWarning)
    {
        // Loaded once, so a concurrent change cannot make it null between the check and the call.
        if (const MessageBoxHook hook = g_MessageBoxHook.load())
            hook(caption, text);
    }
}

} // namespace vx::misc
