/*
 * Drives the sound output through changes of the default device and checks what is reopened, heard
 * and logged. The first tests run on the loopback pool: they render part of a tone, report another
 * device, then search the next output for the tone frame at which it goes on. The later ones feed
 * scripted looks through a watcher into a notifier and count its callbacks. Streaming and polling
 * are stepped by hand, through Render and PollOnce.
 */
#include "LoopbackPool.h"

#include "vx/sound/DeviceChangeNotifier.h"

#include "support/ManualClock.h"

#include <deque>

namespace vx::sound
{
namespace
{

using DeviceChangeTest = LoopbackPoolTest;

constexpr size_t BufferFrames = 2048;

TEST_F(DeviceChangeTest, TheSameDeviceReportedTwiceReopensOnce)
{
    ASSERT_TRUE(m_Opened);
    SimulateDefaultDeviceChange(u"headphones");
    SimulateDefaultDeviceChange(u"headphones");
    // The fixture's start is the first open and the first headphones report the second; the repeat
    // must add none.
    EXPECT_EQ(m_Opener.GetOpenCount(), 2);
    SimulateDefaultDeviceChange(u"speakers");
    EXPECT_EQ(m_Opener.GetOpenCount(), 3);
    EXPECT_EQ(m_Log.CountContaining("OpenAL error"), 0u);
}

TEST_F(DeviceChangeTest, APlayingSourceKeepsItsGainAndResumesWithinFourBuffers)
{
    Tone(3.0);
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->SetGain(0.3f);
    source->Play();
    const size_t played = 30000;
    Render(played);
    SimulateDefaultDeviceChange(u"headphones");
    const std::optional<size_t> at = FindInTone(Render(BufferFrames), 0.3f);
    ASSERT_TRUE(at.has_value());
    // Up to four buffers may be heard again after the change: 30000 - 8192 gives 21808 as the
    // earliest frame. The latest is 31024, which leaves room for the primer packet lost by a seek.
    EXPECT_GE(*at + 4 * BufferFrames, played);
    EXPECT_LE(*at, played + 1024);
    EXPECT_FALSE(source->IsStopped());
}

TEST_F(DeviceChangeTest, APausedSourceStaysSilentAndResumesWhereItStood)
{
    Tone(3.0);
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->Play();
    const size_t played = 30000;
    Render(played);
    source->Pause();
    SimulateDefaultDeviceChange(u"headphones");
    // Game time moves on while the source is paused; the position checked below must not follow
    // it.
    m_Clock.Advance(5000);
    m_Time.Advance();
    EXPECT_TRUE(IsSilent(Render(BufferFrames)));
    source->Resume();
    const std::optional<size_t> at = FindInTone(Render(BufferFrames), 1.0f);
    ASSERT_TRUE(at.has_value());
    // The position goes through seconds (a frame may be lost) and the seek lands up to a primer packet late.
    EXPECT_GE(*at + 1, played);
    EXPECT_LE(*at, played + 1024);
}

TEST_F(DeviceChangeTest, ALoopingSourceResumesWithinItsPass)
{
    Tone(1.0);
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->SetLooping(true);
    source->Play();
    // One and a half passes: at 44100 frames a pass that is 66150 played, so inPass is 22050 and
    // the accepted start runs from 13858 to 23074.
    const size_t played = ToneFrames() * 3 / 2;
    Render(played);
    SimulateDefaultDeviceChange(u"headphones");
    const std::optional<size_t> at = FindInTone(Render(BufferFrames), 1.0f, true);
    ASSERT_TRUE(at.has_value());
    const size_t inPass = played % ToneFrames();
    EXPECT_GE(*at + 4 * BufferFrames, inPass);
    EXPECT_LE(*at, inPass + 1024);
    EXPECT_FALSE(source->IsStopped());
}

TEST_F(DeviceChangeTest, WithoutADeviceOneReportNoSourceAndALaterDevicePlays)
{
    // SetUp has already opened the output, so it is closed first and started again with one open
    // refused. The pool exists even so, but gives no source until a device opens.
    ShutdownOpenAl();
    m_Log.Clear();
    m_Opener.RefuseOpens(1);
    Start();
    EXPECT_FALSE(m_Opened);
    ASSERT_NE(m_Pool, nullptr);
    Tone(0.5);
    EXPECT_EQ(Acquire(), nullptr);
    EXPECT_EQ(m_Log.CountContaining("Cannot initialize audio subsystem."), 1u);

    SimulateDefaultDeviceChange(u"speakers");
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->Play();
    EXPECT_TRUE(Render(ToneFrames()) == Expected(0, ToneFrames(), 1.0f));
    EXPECT_EQ(m_Log.CountContaining("Cannot initialize audio subsystem."), 1u);
    EXPECT_EQ(m_Log.CountContaining("OpenAL error"), 0u);
}

TEST_F(DeviceChangeTest, ASourceWaitsOutAPeriodWithoutDeviceInTheStateItIsGiven)
{
    Tone(3.0);
    ISoundSource* source = Acquire();
    ASSERT_NE(source, nullptr);
    source->Play();
    Render(30000);
    // The single refusal is used up by the first change, which leaves no device; the speakers can
    // then open. The pause given in between has to carry over to the new device, hence the silence
    // before Resume.
    m_Opener.RefuseOpens(1);
    SimulateDefaultDeviceChange(u"");
    EXPECT_EQ(GetOpenAlDevice(), nullptr);
    source->Update();
    EXPECT_FALSE(source->IsStopped());
    source->Pause();

    SimulateDefaultDeviceChange(u"speakers");
    EXPECT_TRUE(IsSilent(Render(BufferFrames)));
    source->Resume();
    const std::optional<size_t> at = FindInTone(Render(BufferFrames), 1.0f);
    ASSERT_TRUE(at.has_value());
    EXPECT_GE(*at + 4 * BufferFrames, 30000u);
    EXPECT_LE(*at, 30000u + 1024);
    EXPECT_EQ(m_Log.CountContaining("OpenAL error"), 0u);
}

TEST_F(DeviceChangeTest, AReportAfterTheOutputClosedOpensNothing)
{
    ShutdownOpenAl();
    SimulateDefaultDeviceChange(u"headphones");
    EXPECT_EQ(m_Opener.GetOpenCount(), 1);
    EXPECT_EQ(GetOpenAlDevice(), nullptr);
}

// The watcher's looks as the notifier judges them.
class DeviceChangeWatcherTest : public testing::Test
{
protected:
    // Runs a fresh watcher over the scripted states, one PollOnce at a time, and passes its
    // reports to the notifier. The loop ends with the script, which keeps front() off an empty
    // deque as long as a poll asks for one state.
    void Poll(std::deque<platform::SDefaultDeviceState> script)
    {
        platform::CDefaultDeviceWatcher watcher(
            [&] {
                platform::SDefaultDeviceState state = script.front();
                script.pop_front();
                return state;
            },
            [this](const platform::SDefaultDeviceState& state) { m_Notifier.OnDevicePolled(state); },
            std::chrono::milliseconds(1000), nullptr);
        while (!script.empty())
            watcher.PollOnce();
    }

    void SetUp() override
    {
        m_Notifier.SetCallback([this] { ++m_Calls; });
        m_Notifier.SeedLastDevice(u"A");
    }

    DeviceChangeNotifier m_Notifier;
    int m_Calls = 0;
};

TEST_F(DeviceChangeWatcherTest, ANewDefaultReportedTwiceCallsOnce)
{
    Poll({{u"A"}, {u"A"}, {u"B"}, {u"B"}});
    EXPECT_EQ(m_Calls, 1);
}

TEST_F(DeviceChangeWatcherTest, ADeviceLostUnderTheSameNameCallsOnce)
{
    Poll({{u"A"}, {u"A", false}, {u"A"}, {u"A"}});
    EXPECT_EQ(m_Calls, 1);
}

TEST_F(DeviceChangeWatcherTest, AnIdLongerThanTheStoredOneComparesOnItsHead)
{
    // If the notifier kept just the head of this 200-character id and compared it with the whole,
    // each look would seem a change; five looks have to give no call.
    const std::u16string longId(200, u'x');
    m_Notifier.SeedLastDevice(longId);
    Poll({{longId}, {longId}, {longId}, {longId}, {longId}});
    EXPECT_EQ(m_Calls, 0);
}

TEST_F(DeviceChangeWatcherTest, CaptureDevicesAndClearedCallbacksCallNothing)
{
    m_Notifier.OnDefaultDeviceChanged(EDataFlow::Capture, EDeviceRole::Console, u"microphone");
    EXPECT_EQ(m_Calls, 0);
    m_Notifier.SetCallback({});
    m_Notifier.OnDefaultDeviceChanged(EDataFlow::Render, EDeviceRole::Console, u"B");
    m_Notifier.OnDefaultDeviceChanged(EDataFlow::Render, EDeviceRole::Multimedia, nullptr);
    EXPECT_EQ(m_Calls, 0);
}

} // namespace
} // namespace vx::sound
