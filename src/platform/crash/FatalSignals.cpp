/*
 * Routes a fixed set of fatal signals to one handler and gives threads an alternate stack to run
 * it on. InstallFatalSignalHandler sets up the calling thread; alternate stacks are per thread, so
 * other threads must call SetUpThreadSignalStack themselves. A thread_local holder owns the
 * mapping and frees it at thread exit.
 */
#include "platform/crash/FatalSignals.h"

#include <sys/mman.h>

#include <array>
#include <cstddef>

namespace vx::platform
{
namespace
{

struct SFatalSignal
{
    int m_Number;
    const char* m_Name;
};

constexpr std::array<SFatalSignal, 5> s_FatalSignals{{
    {SIGSEGV, "SIGSEGV"},
    {SIGBUS, "SIGBUS"},
    {SIGILL, "SIGILL"},
    {SIGFPE, "SIGFPE"},
    {SIGABRT, "SIGABRT"},
}};

constexpr std::size_t s_SignalStackSize = 64 * 1024;

// One alternate stack per thread; disabled before its memory goes when the thread ends.
class CThreadSignalStack
{
public:
    bool SetUp()
    {
        if (m_Memory != nullptr)
            return true;
        void* memory =
            ::mmap(nullptr, s_SignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = s_SignalStackSize;
        if (::sigaltstack(&stack, nullptr) != 0)
        {
            ::munmap(memory, s_SignalStackSize);
            return false;
        }
        // Set once sigaltstack has succeeded, so the destructor never disables or unmaps a stack
        // that was not installed.
        m_Memory = memory;
        return true;
    }

    ~CThreadSignalStack()
    {
        if (m_Memory == nullptr)
            return;
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        ::sigaltstack(&disable, nullptr);
        ::munmap(m_Memory, s_SignalStackSize);
    }

private:
    void* m_Memory = nullptr;
};

thread_local CThreadSignalStack t_SignalStack;

} // namespace

bool InstallFatalSignalHandler(FatalSignalHandler handler)
{
    bool routed = SetUpThreadSignalStack();
    struct sigaction action
    {
    };
    action.sa_sigaction = handler;
    // SA_ONSTACK selects the alternate stack, without which a stack overflow would leave the
    // handler no room to run.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // The sigaction call stands before `&& routed`, so an earlier failure does not skip the
    // remaining signals.
    for (const SFatalSignal& signal : s_FatalSignals)
        routed = ::sigaction(signal.m_Number, &action, nullptr) == 0 && routed;
    return routed;
}

bool SetUpThreadSignalStack()
{
    return t_SignalStack.SetUp();
}

void ReraiseWithDefault(int signal)
{
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

const char* GetFatalSignalName(int signal)
{
    for (const SFatalSignal& fatal : s_FatalSignals)
    {
        if (fatal.m_Number == signal)
            return fatal.m_Name;
    }
    return "SIG?";
}

} // namespace vx::platform
