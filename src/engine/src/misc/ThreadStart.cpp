/*
 * Starts threads through a trampoline that calls SetUpThreadCrashHandler on the new thread before
 * the given function. If the system refuses a thread, the error is logged and the caller gets a
 * std::thread that is not joinable.
 */
#include "vx/misc/ThreadStart.h"

#include "vx/misc/CrashHandler.h"
#include "vx/misc/Log.h"

#include <memory>
#include <system_error>

namespace vx::mt
{

void StartThreadTrampoline(CThreadStart* record)
{
    const std::unique_ptr<CThreadStart> owned(record);
    misc::SetUpThreadCrashHandler();
    owned->function(owned->argument);
}

std::thread StartThread(ThreadFunction function, void* argument)
{
    auto record = std::make_unique<CThreadStart>(CThreadStart{function, argument});
    try
    {
        // If this throws, record still owns the memory and frees it.
        std::thread thread(StartThreadTrampoline, record.get());
        record.release(); // the thread owns it now
        return thread;
    }
    catch (const std::system_error& error)
    {
        VX_LOG("core", misc::LogError, "can't start thread: %s", error.what());
        return {};
    }
}

} // namespace vx::mt
