#pragma once

#include "Pcm.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::tools::sound
{

constexpr double Pi = 3.14159265358979323846;

// White noise from -1 to 1 on the engine's generator; reseeded once per sound so every run is the same.
float Noise();
// Seeds the generator from the sound's name.
void ReseedNoise(const char* name);

// Frequency in Hz of a MIDI note number (69 is A at 440 Hz).
double NoteFrequency(double note);

// Left and right gains of a constant-power pan from -1 (left) to 1 (right).
struct SPanGains
{
    float left;
    float right;
};
SPanGains PanGains(float pan);

// One-pole low-pass filter.
class COnePole
{
public:
    COnePole(double cutoffHz, int32_t rate);
    float Next(float in) { return m_State += m_Coefficient * (in - m_State); }

private:
    float m_Coefficient;
    float m_State = 0.0f;
};

// A plucked string: a delay line of noise, averaged and damped on every pass.
class CPluckedString
{
public:
    // damping: gain per pass (just below 1 rings long); brightness 0 to 1 sets the start's treble.
    CPluckedString(double frequency, int32_t rate, float damping, float brightness);
    float Next();

private:
    std::vector<float> m_Line;
    size_t m_Position = 0;
    float m_Damping;
};

// Adds mono samples into the buffer from the frame on, panned; samples past the buffer's end are dropped.
void MixMono(SPcm& into, size_t startFrame, const std::vector<float>& mono, float gain, float pan);

// Folds everything past loopFrames back onto the start and cuts the buffer there, so that notes ringing
// over the end of a loop continue at its beginning.
void WrapTail(SPcm& pcm, size_t loopFrames);

// Scales the buffer so its largest magnitude is peak.
void Normalise(SPcm& pcm, float peak);

// Linear fade to silence over the last frames.
void FadeOut(SPcm& pcm, size_t frames);

} // namespace vx::tools::sound
