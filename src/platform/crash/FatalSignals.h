#pragma once

#include <csignal>

namespace vx::platform
{

// Receives a fatal signal on the thread that raised it, on that thread's alternate stack.
// `context` is the thread's ucontext_t at the fault.
using FatalSignalHandler = void (*)(int signal, siginfo_t* info, void* context);

// Routes SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT to `handler` (once per signal: the disposition resets
// to the default on entry) and gives the calling thread its alternate stack. False when a signal could not
// be routed.
bool InstallFatalSignalHandler(FatalSignalHandler handler);

// Gives the calling thread a 64 KiB alternate signal stack, so a stack overflow can still be reported.
// The stack is released when the thread ends. Calling it again on the same thread does nothing.
bool SetUpThreadSignalStack();

// Restores the default disposition of `signal` and raises it again, so the system's handling (core dump,
// exit status) follows once the handler returns.
void ReraiseWithDefault(int signal);

// "SIGSEGV" and the like; "SIG?" for a signal outside the fatal set. Async-signal-safe.
const char* GetFatalSignalName(int signal);

} // namespace vx::platform
