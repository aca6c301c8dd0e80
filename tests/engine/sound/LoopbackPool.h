#pragma once

#include "vx/core/TimeSystem.h"
#include "vx/sound/OggVorbisStream.h"
#include "vx/sound/openal/OpenAl.h"

#include "support/LogCapture.h"
#include "support/LoopbackDeviceOpener.h"
#include "support/ManualClock.h"
#include "support/OggWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vx::sound
{

// The source pool on a loopback device, streamed by hand between renders, with a game clock that moves
// only when told: what a source plays is compared with its PCM sample for sample.
class LoopbackPoolTest : public testing::Test
{
protected:
    using Bytes = std::vector<uint8_t>;
    using Pcm = std::vector<int16_t>;
    using Output = std::vector<float>;

    void SetUp() override { Start(); }
    void TearDown() override { ShutdownOpenAl(); }

    void Start()
    {
        SOpenAlSetup setup;
        setup.timeSystem = &m_Time;
        setup.opener = &m_Opener;
        setup.startThreads = false;
        m_Opened = InitOpenAl(true, setup);
        m_Pool = GetOpenAlPool();
    }

    // A stereo tone and its decoded PCM.
    const Bytes& Tone(double seconds)
    {
        m_Data = test::COggWriter(2, test::CLoopbackDeviceOpener::Rate).Tone(seconds);
        COggVorbisStream stream;
        stream.SetData(m_Data.data(), static_cast<uint32_t>(m_Data.size()));
        m_Pcm.clear();
        if (stream.Open())
        {
            int16_t buffer[4096];
            while (const uint32_t bytes = stream.Decode(buffer, sizeof buffer))
                m_Pcm.insert(m_Pcm.end(), buffer, buffer + bytes / 2);
        }
        return m_Data;
    }
    size_t ToneFrames() const { return m_Pcm.size() / 2; }

    ISoundSource* Acquire() { return m_Pool->AcquireSource(m_Data.data(), static_cast<uint32_t>(m_Data.size())); }

    // Renders in steps of a quarter buffer, streaming after each as the thread would.
    Output Render(size_t frames)
    {
        Output out;
        while (frames > 0)
        {
            const size_t step = std::min<size_t>(frames, 512);
            const Output part = test::CLoopbackDeviceOpener::Render(step);
            out.insert(out.end(), part.begin(), part.end());
            m_Pool->StreamOnce();
            frames -= step;
        }
        return out;
    }

    // What the device gives for the tone's frames from `from` on at the gain (the tone repeats when looped).
    Output Expected(size_t from, size_t frames, float gain, bool looped = false) const
    {
        Output out;
        for (size_t frame = from; frame < from + frames; ++frame)
        {
            const size_t at = looped ? frame % ToneFrames() : frame;
            for (int channel = 0; channel < 2; ++channel)
                out.push_back(at < ToneFrames() ? m_Pcm[at * 2 + channel] / 32768.0f * gain : 0.0f);
        }
        return out;
    }

    // The tone frame at which the output starts, searched over the tone's whole length (repeated for loops).
    std::optional<size_t> FindInTone(const Output& output, float gain, bool looped = false) const
    {
        const size_t probe = std::min<size_t>(256, output.size() / 2);
        const size_t last = looped ? ToneFrames() : ToneFrames() - probe;
        for (size_t from = 0; from < last; ++from)
        {
            if (Expected(from, probe, gain, looped) == Output(output.begin(), output.begin() + probe * 2))
                return from;
        }
        return std::nullopt;
    }

    static bool IsSilent(const Output& output)
    {
        return std::all_of(output.begin(), output.end(), [](float sample) { return sample == 0.0f; });
    }

    test::CLogCapture m_Log;
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    test::CLoopbackDeviceOpener m_Opener;
    bool m_Opened = false;
    COpenAlPool* m_Pool = nullptr;
    Bytes m_Data;
    Pcm m_Pcm;
};

} // namespace vx::sound
