#pragma once

#include <csignal>

// Crash dumps: when the process dies of SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT, a text dump is written
// to "<folder>/crashdump-YYYY-MM-DD-HH-MM.dmp" (local time; a second crash in the same minute replaces the
// first), mode 0600, and the system's default handling follows. The folder is the temporary folder until the
// application information has made the user data folder.
//
// Dump format, one item per line, sections in this order:
//   VXCRASH 1
//   signal: <number> <name>
//   code: <si_code>
//   address: 0x<fault address, 16 hex digits>
//   pid: <process id>
//   tid: <thread id>
//   time: YYYY-MM-DD HH:MM:SS <+|->HHMM            (local time and its offset from UTC)
//   exception: <type> | none                      (an uncaught C++ exception that ended the process)
//   what: <what()>                                (only with an exception deriving from std::exception)
//   registers:                                    (x86-64 only)
//   <name> 0x<16 hex digits>                      (r8 ... r15, rdi, rsi, rbp, rbx, rdx, rax, rcx, rsp,
//                                                  rip, eflags, csgsfs, err, trapno, oldmask, cr2)
//   backtrace:
//   <one frame per line: module(symbol+offset)[address]>
//   maps:
//   <the process's /proc/self/maps, for resolving frames offline with addr2line>
//   end
// A dump cut short (the process died while writing) lacks the final "end".

namespace vx::misc
{

// What the signal handler knows about the crash.
struct SCrashContext
{
    int signal = 0;
    const siginfo_t* info = nullptr;
    const void* machineContext = nullptr; // the ucontext_t of the crashed thread; may be null
};

// Call first in main: routes the fatal signals to CrashHandler, gives the main thread its alternate stack,
// records uncaught C++ exceptions and loads what the handler needs later.
void InstallCrashHandler();

// Gives the calling thread an alternate signal stack; every engine thread calls it when it starts.
void SetUpThreadCrashHandler();

// Later dumps go to this folder (UTF-8, '/' or '\' separators). Also takes the local time's UTC offset,
// which the handler cannot ask for. An empty folder keeps the previous one.
void SetCrashDumpFolder(const char* utf8Folder);

// The handler of the fatal signals: writes the dump, then re-raises the signal with its default action.
// Builds, loads and allocates nothing.
void CrashHandler(int signal, siginfo_t* info, void* context);

// Writes the dump described above to `path`; false when the file cannot be created or written.
// Async-signal-safe.
bool WriteMiniDump(const char* path, const SCrashContext& context);

} // namespace vx::misc
