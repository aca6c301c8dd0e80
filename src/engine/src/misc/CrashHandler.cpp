/*
 * Writes a text report when a fatal signal arrives: signal details, time, any recorded exception,
 * registers, backtrace and memory maps. Installation stores the dump folder and UTC offset in
 * static storage, then hooks std::terminate and the signals. An uncaught exception is recorded by
 * the terminate handler before abort raises SIGABRT, so the report can name it. The signal handler
 * builds its lines in fixed buffers, writes them with plain system calls and re-raises the signal
 * afterwards.
 */
#include "vx/misc/CrashHandler.h"

#include "platform/os/SystemFolders.h"
#include "vx/misc/Log.h"

#include "platform/crash/FatalSignals.h"
#include "platform/crash/FixedText.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>

namespace vx::misc
{
namespace
{

using platform::CFixedText;

constexpr int s_MaxFrames = 64;

// Everything the handler reads, prepared beforehand in static storage.
struct SCrashState
{
    // Limited to half of a fixed text, which leaves the other half for the separator and the file
    // name.
    char folder[CFixedText::Capacity / 2] = {};
    long utcOffsetSeconds = 0;
    char exceptionType[256] = {};
    char exceptionWhat[512] = {};
};

SCrashState g_CrashState;

// Cuts the text to capacity - 1 bytes and terminates it; capacity must not be zero.
void CopyText(char* target, std::size_t capacity, const char* text)
{
    std::size_t length = std::strlen(text);
    if (length >= capacity)
        length = capacity - 1;
    std::memcpy(target, text, length);
    target[length] = '\0';
}

// Local broken-down time from seconds since the epoch, without the time-zone machinery of the C library.
struct SCivilTime
{
    int64_t year;
    int month, day, hour, minute, second;
};

// Worked example: 0 seconds gives day 719468 after the shift, era 4, day 135080 of the era, year
// 369 of the era and day 306 of a year that starts in March. Month index 10 then means January,
// day 1, and the year is 369 + 1600 + 1 = 1970.
SCivilTime ToCivilTime(int64_t seconds)
{
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    // Division truncates toward zero, so times before 1970 borrow a day: -1 second becomes day -1
    // at 23:59:59.
    if (secondOfDay < 0)
    {
        secondOfDay += 86400;
        --days;
    }
    // Days to a proleptic Gregorian date, counting 400-year eras from 0000-03-01.
    days += 719468;
    // The adjustment makes the division round down for negative days as well.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Counting from March puts the leap day last in the year; 153 is the number of days in five
    // months from March to July.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    SCivilTime time{};
    time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a March-based year, so they belong to the next calendar year.
    time.year = yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0);
    time.hour = static_cast<int>(secondOfDay / 3600);
    time.minute = static_cast<int>(secondOfDay / 60 % 60);
    time.second = static_cast<int>(secondOfDay % 60);
    return time;
}

SCivilTime LocalTimeNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Uses the offset stored when the dump folder was last set, so a later daylight-saving change
    // is not reflected.
    return ToCivilTime(static_cast<int64_t>(now.tv_sec) + g_CrashState.utcOffsetSeconds);
}

// Continues after partial writes and interrupted calls; on false, part of the data may already be
// written.
bool WriteAll(int fd, const char* data, std::size_t length)
{
    while (length > 0)
    {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// Clears the line even when the write fails, so callers can start the next one in the same buffer.
bool WriteLine(int fd, CFixedText& line)
{
    line.AppendChar('\n');
    const bool written = WriteAll(fd, line.Text(), line.Length());
    line.Clear();
    return written;
}

bool CopyFileInto(int fd, const char* path)
{
    const int source = ::open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    char buffer[4096];
    bool copied = true;
    for (;;)
    {
        const ssize_t got = ::read(source, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // Zero from read is the end of the file; a negative value is an error.
            copied = got == 0;
            break;
        }
        if (!WriteAll(fd, buffer, static_cast<std::size_t>(got)))
        {
            copied = false;
            break;
        }
    }
    ::close(source);
    return copied;
}

void AppendTime(CFixedText& line, const SCivilTime& time)
{
    line.AppendDecimal(time.year).AppendChar('-').AppendDecimal(time.month, 2).AppendChar('-');
    line.AppendDecimal(time.day, 2).AppendChar(' ').AppendDecimal(time.hour, 2).AppendChar(':');
    line.AppendDecimal(time.minute, 2).AppendChar(':').AppendDecimal(time.second, 2).AppendChar(' ');
    const long offset = g_CrashState.utcOffsetSeconds;
    // The sign is written separately, so hours and minutes come from the magnitude: 19800 seconds
    // give 5 and 30.
    const long magnitude = offset < 0 ? -offset : offset;
    line.AppendChar(offset < 0 ? '-' : '+')
        .AppendDecimal(magnitude / 3600, 2)
        .AppendDecimal(magnitude / 60 % 60, 2);
}

bool WriteHead(int fd, CFixedText& line, const SCrashContext& context)
{
    bool written = WriteLine(fd, line.Append("VXCRASH 1"));
    line.Append("signal: ").AppendDecimal(context.signal).AppendChar(' ');
    // The call stands left of && so that a failed line does not stop the later ones from being
    // tried.
    written = WriteLine(fd, line.Append(platform::GetFatalSignalName(context.signal))) && written;
    const int64_t code = context.info != nullptr ? context.info->si_code : 0;
    written = WriteLine(fd, line.Append("code: ").AppendDecimal(code)) && written;
    const auto address =
        reinterpret_cast<uintptr_t>(context.info != nullptr ? context.info->si_addr : nullptr);
    written = WriteLine(fd, line.Append("address: ").AppendHex(address)) && written;
    written = WriteLine(fd, line.Append("pid: ").AppendDecimal(::getpid())) && written;
    written = WriteLine(fd, line.Append("tid: ").AppendDecimal(::syscall(SYS_gettid))) && written;
    line.Append("time: ");
    AppendTime(line, LocalTimeNow());
    written = WriteLine(fd, line) && written;
    // An empty type name means that no uncaught exception was recorded before the signal.
    if (g_CrashState.exceptionType[0] == '\0')
        return WriteLine(fd, line.Append("exception: none")) && written;
    written = WriteLine(fd, line.Append("exception: ").Append(g_CrashState.exceptionType)) && written;
    if (g_CrashState.exceptionWhat[0] != '\0')
        written = WriteLine(fd, line.Append("what: ").Append(g_CrashState.exceptionWhat)) && written;
    return written;
}

#if defined(__x86_64__)
struct SRegister
{
    const char* name;
    int index;
};

constexpr std::array<SRegister, 23> s_Registers{{
    {"r8", REG_R8},         {"r9", REG_R9},           {"r10", REG_R10},       {"r11", REG_R11},
    {"r12", REG_R12},       {"r13", REG_R13},         {"r14", REG_R14},       {"r15", REG_R15},
    {"rdi", REG_RDI},       {"rsi", REG_RSI},         {"rbp", REG_RBP},       {"rbx", REG_RBX},
    {"rdx", REG_RDX},       {"rax", REG_RAX},         {"rcx", REG_RCX},       {"rsp", REG_RSP},
    {"rip", REG_RIP},       {"eflags", REG_EFL},      {"csgsfs", REG_CSGSFS}, {"err", REG_ERR},
    {"trapno", REG_TRAPNO}, {"oldmask", REG_OLDMASK}, {"cr2", REG_CR2},
}};

bool WriteRegisters(int fd, CFixedText& line, const void* machineContext)
{
    // Without a machine context the section is left out, which does not count as a failure.
    if (machineContext == nullptr)
        return true;
    const auto* context = static_cast<const ucontext_t*>(machineContext);
    bool written = WriteLine(fd, line.Append("registers:"));
    for (const SRegister& reg : s_Registers)
    {
        line.Append(reg.name).AppendChar(' ');
        written =
            WriteLine(fd, line.AppendHex(static_cast<uint64_t>(context->uc_mcontext.gregs[reg.index]))) &&
            written;
    }
    return written;
}
#else
bool WriteRegisters(int, CFixedText&, const void*)
{
    return true;
}
#endif

// Runs as the terminate handler, outside the signal handler, so demangling may allocate and the
// exception may be rethrown here.
[[noreturn]] void RecordUncaughtException()
{
    // Null when terminate was called without an active exception; the record then stays empty.
    if (const std::type_info* type = abi::__cxa_current_exception_type())
    {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
        // Falls back to the mangled name when demangling fails.
        CopyText(g_CrashState.exceptionType, sizeof(g_CrashState.exceptionType),
                 status == 0 ? demangled.get() : type->name());
        try
        {
            // Rethrowing inside this try block is how the message is reached, since the type
            // information alone gives no access to the object.
            std::rethrow_exception(std::current_exception());
        }
        catch (const std::exception& exception)
        {
            CopyText(g_CrashState.exceptionWhat, sizeof(g_CrashState.exceptionWhat), exception.what());
        }
        catch (...)
        {
            // Not a std::exception: its type is all there is to record.
        }
    }
    std::abort();
}

} // namespace

void InstallCrashHandler()
{
    // The folder and offset are stored before the signals are routed, so the handler finds them
    // ready.
    SetCrashDumpFolder(platform::TempDirectory().c_str());
    std::set_terminate(RecordUncaughtException);
    // The first backtrace() loads libgcc_s; do it now rather than inside the handler.
    void* frames[1];
    ::backtrace(frames, 1);
    if (!platform::InstallFatalSignalHandler(CrashHandler))
        VX_LOG("core", LogError, "crash handler: not every fatal signal could be routed");
}

void SetUpThreadCrashHandler()
{
    platform::SetUpThreadSignalStack();
}

void SetCrashDumpFolder(const char* utf8Folder)
{
    // A null or empty folder keeps both the previous folder and the previous offset.
    if (utf8Folder == nullptr || utf8Folder[0] == '\0')
        return;
    CopyText(g_CrashState.folder, sizeof(g_CrashState.folder), utf8Folder);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Looked up here because localtime_r is not async-signal-safe and must stay out of the
    // handler.
    if (::localtime_r(&now, &local) != nullptr)
        g_CrashState.utcOffsetSeconds = local.tm_gmtoff;
}

// Names the dump by local time to the minute, such as crashdump-2024-11-25-14-37.dmp. The file is
// opened with truncation, so a second dump in the same minute and folder replaces the first.
void CrashHandler(int signal, siginfo_t* info, void* context)
{
    const SCivilTime time = LocalTimeNow();
    CFixedText path;
    path.Append(g_CrashState.folder);
    if (path.Length() > 0 && path.Text()[path.Length() - 1] != '/' && path.Text()[path.Length() - 1] != '\\')
        path.AppendChar('/');
    path.Append("crashdump-").AppendDecimal(time.year).AppendChar('-').AppendDecimal(time.month, 2);
    path.AppendChar('-').AppendDecimal(time.day, 2).AppendChar('-').AppendDecimal(time.hour, 2);
    path.AppendChar('-').AppendDecimal(time.minute, 2).Append(".dmp");
    path.UseForwardSlashes();

    // The result is ignored: a dump that fails must not keep the signal from being raised again.
    WriteMiniDump(path.Text(), SCrashContext{signal, info, context});
    platform::ReraiseWithDefault(signal);
}

bool WriteMiniDump(const char* path, const SCrashContext& context)
{
    // A new file is accessible to its owner only, as it exposes register values and memory layout;
    // a symbolic link as the last path component makes the open fail.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    CFixedText line;
    bool written = WriteHead(fd, line, context);
    written = WriteRegisters(fd, line, context.machineContext) && written;

    written = WriteLine(fd, line.Append("backtrace:")) && written;
    // Symbols go straight to the descriptor, because backtrace_symbols would allocate its result
    // with malloc. Failures here do not affect the return value.
    void* frames[s_MaxFrames];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, s_MaxFrames), fd);

    written = WriteLine(fd, line.Append("maps:")) && written;
    written = CopyFileInto(fd, "/proc/self/maps") && written;
    // The closing line lets a reader tell a complete dump from one that was cut short.
    written = WriteLine(fd, line.Append("end")) && written;
    // Closing comes first in the condition, so the descriptor is released even after a failed
    // write.
    return ::close(fd) == 0 && written;
}

} // namespace vx::misc
