#pragma once

#include <thread>

namespace vx::mt
{

using ThreadFunction = void (*)(void* argument);

// What a starter hands to a new thread; allocated with new by the starter, freed by the thread.
struct CThreadStart
{
    ThreadFunction function;
    void* argument;
};

// The engine's one thread entry: sets up the thread's crash handling, calls
// record->function(record->argument), then frees the record.
void StartThreadTrampoline(CThreadStart* record);

// Starts a joinable thread on StartThreadTrampoline. When the system refuses a thread, logs it and
// returns a thread that is not joinable.
std::thread StartThread(ThreadFunction function, void* argument);

} // namespace vx::mt
