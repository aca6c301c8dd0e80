/*
 * Provides the building blocks for synthesised sounds: noise, pitch, filtering, plucked strings,
 * and operations on a finished buffer. Mono voices are added into an interleaved buffer by
 * MixMono, after which the buffer can be wrapped, scaled or faded in place. Noise draws on one
 * shared generator, and each CPluckedString consumes values from it when built, so the order of
 * calls after ReseedNoise affects the result.
 */
#include "Synth.h"

#include "vx/misc/Crc32.h"
#include "vx/misc/Random.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx::tools::sound
{

float Noise()
{
    // A draw of 0 gives -1, and a draw of RandMax gives 2 - 1 = 1.
    return static_cast<float>(misc::Rand()) / (misc::RandMax * 0.5f) - 1.0f;
}

void ReseedNoise(const char* name)
{
    misc::Srand(misc::Crc32(name, std::strlen(name)));
}

double NoteFrequency(double note)
{
    // Twelve notes double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

SPanGains PanGains(float pan)
{
    // Maps -1..1 to 0..Pi/2. The centre gives Pi/4 and about 0.707 on each side, and the squares
    // of the gains add up to 1.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * Pi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

COnePole::COnePole(double cutoffHz, int32_t rate)
    : m_Coefficient(static_cast<float>(1.0 - std::exp(-2.0 * Pi * cutoffHz / rate)))
{
}

// The line's length sets the pitch: 44100 / 440 rounds to 100 samples. At least two are kept so
// that Next averages two different samples.
CPluckedString::CPluckedString(double frequency, int32_t rate, float damping, float brightness)
    : m_Line(std::max<size_t>(2, static_cast<size_t>(std::lround(rate / frequency)))), m_Damping(damping)
{
    // Darker plucks start from low-passed noise.
    float smooth = 0.0f;
    for (float& sample : m_Line)
    {
        smooth += brightness * (Noise() - smooth);
        sample = smooth;
    }
}

float CPluckedString::Next()
{
    const size_t next = (m_Position + 1) % m_Line.size();
    const float out = m_Line[m_Position];
    m_Line[m_Position] = m_Damping * 0.5f * (out + m_Line[next]);
    m_Position = next;
    return out;
}

void MixMono(SPcm& into, size_t startFrame, const std::vector<float>& mono, float gain, float pan)
{
    const size_t frames = into.Frames();
    if (startFrame >= frames)
        return;
    const size_t count = std::min(mono.size(), frames - startFrame);
    if (into.channels == 1)
    {
        for (size_t i = 0; i < count; ++i)
            into.At(startFrame + i, 0) += gain * mono[i];
        return;
    }
    const SPanGains gains = PanGains(pan);
    for (size_t i = 0; i < count; ++i)
    {
        into.At(startFrame + i, 0) += gain * gains.left * mono[i];
        into.At(startFrame + i, 1) += gain * gains.right * mono[i];
    }
}

void WrapTail(SPcm& pcm, size_t loopFrames)
{
    const size_t loopSamples = loopFrames * pcm.channels;
    // The loop length is a whole number of frames, so the remainder keeps the channel: with a
    // stereo loop of 4 frames, sample 9 lands on sample 1. loopFrames must be above 0 if there are
    // samples to fold.
    for (size_t i = loopSamples; i < pcm.samples.size(); ++i)
        pcm.samples[i % loopSamples] += pcm.samples[i];
    pcm.samples.resize(loopSamples);
}

void Normalise(SPcm& pcm, float peak)
{
    float largest = 0.0f;
    for (const float sample : pcm.samples)
        largest = std::max(largest, std::fabs(sample));
    // A silent or empty buffer stays as it is, which avoids dividing by zero.
    if (largest == 0.0f)
        return;
    const float scale = peak / largest;
    for (float& sample : pcm.samples)
        sample *= scale;
}

void FadeOut(SPcm& pcm, size_t frames)
{
    const size_t total = pcm.Frames();
    frames = std::min(frames, total);
    for (size_t i = 0; i < frames; ++i)
    {
        // Here i counts back from the end, so 4 frames get gains 0.75, 0.5, 0.25 and 0 in playing
        // order.
        const float gain = static_cast<float>(i) / static_cast<float>(frames);
        for (int channel = 0; channel < pcm.channels; ++channel)
            pcm.At(total - 1 - i, channel) *= gain;
    }
}

} // namespace vx::tools::sound
