/*
 * Owns the OpenAL output of the process: the device, its context, the source pool and the watch
 * for a changed default device. InitOpenAl opens the output, builds the pool and then starts the
 * watch, whose notifier is given ReopenAudioDevice as its callback. That has the pool suspend its
 * sources, replaces the output and lets the pool restore them.
 */
#include "vx/sound/openal/OpenAl.h"

#include "platform/sound/DefaultOutputDevice.h"
#include "vx/misc/Log.h"
#include "vx/misc/ThreadStart.h"
#include "vx/sound/DeviceChangeNotifier.h"
#include "vx/sound/openal/AlError.h"
#include "vx/sound/openal/DeviceOpener.h"

#include <AL/al.h>

#include <atomic>
#include <memory>

namespace vx::sound
{
namespace
{

class CDefaultDeviceOpener final : public IDeviceOpener
{
public:
    ALCdevice* OpenDevice() override { return alcOpenDevice(nullptr); }
};

// The sound output of the process. The device and the context are read by the device thread as well.
std::atomic<ALCdevice*> s_Device{nullptr};
std::atomic<ALCcontext*> s_Context{nullptr};
std::unique_ptr<COpenAlPool> s_Pool;
SOpenAlSetup s_Setup;
CDefaultDeviceOpener s_DefaultOpener;
DeviceChangeNotifier s_Notifier;
std::unique_ptr<platform::CDefaultDeviceWatcher> s_Watcher;

// The listener belongs to the context, so this runs for each new one. It stands at the origin and
// looks along -Z with +Y up.
void SetUpListener()
{
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    VX_AL_CHECK("alListener3f(AL_POSITION)");
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    VX_AL_CHECK("alListener3f(AL_VELOCITY)");
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    VX_AL_CHECK("alListenerfv(AL_ORIENTATION)");
}

// Opens the device and makes its context current; a device whose context fails is closed again.
bool OpenOutput()
{
    IDeviceOpener& opener = s_Setup.opener ? *s_Setup.opener : s_DefaultOpener;
    ALCdevice* device = opener.OpenDevice();
    if (!device)
    {
        misc::ReportMessage(misc::LogWarning, "Warning", "Cannot initialize audio subsystem.");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, opener.GetContextAttributes());
    // The error check stands first so that it also runs when the context is null.
    if (VX_ALC_CHECK(device, "alcCreateContext") || !context)
    {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    alcMakeContextCurrent(context);
    s_Device = device;
    s_Context = context;
    SetUpListener();
    return true;
}

void CloseOutput()
{
    // The exchange empties the pointer, so a second call finds nothing to do. The context must not
    // be current when it is destroyed, and it goes before its device.
    if (ALCcontext* context = s_Context.exchange(nullptr))
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (ALCdevice* device = s_Device.exchange(nullptr))
        alcCloseDevice(device);
}

platform::SDefaultDeviceState ProbeOutput()
{
    ALCdevice* device = s_Device.load();
    // With no device open there is none to ask, and the output counts as connected.
    return {platform::QueryDefaultOutputDevice(), device == nullptr || platform::IsDeviceConnected(device)};
}

const core::CTimeSystem& TimeSystem()
{
    return s_Setup.timeSystem ? *s_Setup.timeSystem : core::CTimeSystem::Instance();
}

void StartWatching()
{
    platform::CDefaultDeviceWatcher::Probe probe = s_Setup.probe ? s_Setup.probe : ProbeOutput;
    // The present device is recorded before the callback is set and the polling starts.
    s_Notifier.SeedLastDevice(probe().id);
    s_Notifier.SetCallback(ReopenAudioDevice);
    if (s_Setup.startThreads)
    {
        s_Watcher = std::make_unique<platform::CDefaultDeviceWatcher>(
            probe, [](const platform::SDefaultDeviceState& state) { s_Notifier.OnDevicePolled(state); },
            s_Setup.watchPeriod, mt::StartThread);
    }
}

} // namespace

bool InitOpenAl(bool firstTime, const SOpenAlSetup& setup)
{
    if (firstTime)
        s_Setup = setup;
    const bool opened = OpenOutput();
    if (firstTime)
    {
        // The pool is made even when the output failed to open, so that a later device change can
        // still bring the sound up.
        if (!s_Pool)
            s_Pool = std::make_unique<COpenAlPool>(TimeSystem(), s_Setup.startThreads);
        if (opened)
            s_Pool->OnContextCreated();
        StartWatching();
    }
    return opened;
}

void ReopenAudioDevice()
{
    if (!s_Pool)
        return;
    s_Pool->ChangeDevice(
        []
        {
            // Runs while the sources are suspended. With firstTime false, the setup, the pool and
            // the watch stay as they are.
            CloseOutput();
            return InitOpenAl(false);
        });
}

void ShutdownOpenAl()
{
    // The watch is taken down first, ahead of the pool it would ask to change devices. The pool
    // goes before the output, because stopping its sources needs the context.
    s_Watcher.reset();
    s_Notifier.SetCallback({});
    s_Pool.reset();
    CloseOutput();
    s_Setup = {};
}

// Null before the first InitOpenAl and after ShutdownOpenAl.
COpenAlPool* GetOpenAlPool()
{
    return s_Pool.get();
}

ALCdevice* GetOpenAlDevice()
{
    return s_Device.load();
}

void SimulateDefaultDeviceChange(std::u16string_view id)
{
    s_Notifier.OnDefaultDeviceChanged(EDataFlow::Render, EDeviceRole::Console, std::u16string(id).c_str());
}

} // namespace vx::sound
