#include "SampleSounds.h"

#include "Synth.h"

#include <cmath>
#include <functional>

namespace vx::tools::sound
{
namespace
{

constexpr int32_t s_Rate = 44100;

size_t Frames(double seconds)
{
    return static_cast<size_t>(std::lround(seconds * s_Rate));
}

SPcm Silence(int channels, size_t frames)
{
    SPcm pcm;
    pcm.rate = s_Rate;
    pcm.channels = channels;
    pcm.samples.assign(frames * channels, 0.0f);
    return pcm;
}

// A sine tone with a bell-like inharmonic partial, struck and decaying.
std::vector<float> Bell(double frequency, double seconds, double decaySeconds)
{
    std::vector<float> tone(Frames(seconds));
    for (size_t i = 0; i < tone.size(); ++i)
    {
        const double t = static_cast<double>(i) / s_Rate;
        const double strike = std::min(1.0, t / 0.003);
        const double body = std::sin(2 * Pi * frequency * t) + 0.3 * std::sin(2 * Pi * 2.76 * frequency * t);
        tone[i] = static_cast<float>(strike * std::exp(-t / decaySeconds) * body);
    }
    return tone;
}

std::vector<float> Pluck(double note, double seconds, float damping, float brightness)
{
    CPluckedString string(NoteFrequency(note), s_Rate, damping, brightness);
    std::vector<float> tone(Frames(seconds));
    for (float& sample : tone)
        sample = string.Next();
    return tone;
}

// A soft flute-like voice: a sine with a little second harmonic and a slow vibrato.
std::vector<float> Flute(double note, double seconds)
{
    const double frequency = NoteFrequency(note);
    const double release = 0.15;
    std::vector<float> tone(Frames(seconds + release));
    double phase = 0.0;
    for (size_t i = 0; i < tone.size(); ++i)
    {
        const double t = static_cast<double>(i) / s_Rate;
        phase += 2 * Pi * frequency * (1.0 + 0.004 * std::sin(2 * Pi * 5.0 * t)) / s_Rate;
        const double attack = std::min(1.0, t / 0.04);
        const double tail = t < seconds ? 1.0 : std::max(0.0, 1.0 - (t - seconds) / release);
        tone[i] = static_cast<float>(attack * tail * (std::sin(phase) + 0.2 * std::sin(2 * phase)));
    }
    return tone;
}

// A held chord tone that swells in and fades out over its length.
std::vector<float> Pad(double note, double seconds, double detuneCents)
{
    const double frequency = NoteFrequency(note + detuneCents / 100.0);
    std::vector<float> tone(Frames(seconds + 0.6));
    for (size_t i = 0; i < tone.size(); ++i)
    {
        const double t = static_cast<double>(i) / s_Rate;
        const double swell = std::min(1.0, t / 0.4);
        const double fade = t < seconds ? 1.0 : std::max(0.0, 1.0 - (t - seconds) / 0.6);
        tone[i] = static_cast<float>(swell * fade * std::sin(2 * Pi * frequency * t));
    }
    return tone;
}

SPcm Click()
{
    SPcm pcm = Silence(1, Frames(0.06));
    COnePole body(3000.0, s_Rate);
    for (size_t i = 0; i < pcm.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / s_Rate;
        const float tick = body.Next(Noise()) * static_cast<float>(std::exp(-t / 0.002));
        const double blip = std::sin(2 * Pi * 2000.0 * t) * std::exp(-t / 0.01);
        pcm.At(i, 0) = 0.6f * tick + static_cast<float>(0.5 * blip);
    }
    FadeOut(pcm, Frames(0.005));
    Normalise(pcm, 0.7f);
    return pcm;
}

SPcm Twinkle()
{
    SPcm pcm = Silence(1, Frames(0.5));
    const double notes[] = {88, 92, 95}; // E6, G#6, B6
    for (size_t n = 0; n < std::size(notes); ++n)
        MixMono(pcm, Frames(0.08 * n), Bell(NoteFrequency(notes[n]), 0.5, 0.12), 0.3f, 0.0f);
    FadeOut(pcm, Frames(0.02));
    Normalise(pcm, 0.6f);
    return pcm;
}

struct SMelodyNote
{
    double beats;
    int note; // 0: rest
};

// 90 beats per minute, four beats a bar, G - D - Em - C three times over: 32 s.
constexpr double s_BeatSeconds = 60.0 / 90.0;
constexpr int s_Bars = 12;

SPcm MeadowTheme()
{
    const size_t loopFrames = Frames(s_Bars * 4 * s_BeatSeconds);
    SPcm pcm = Silence(2, loopFrames + Frames(3.0));

    struct SChord
    {
        int root;   // bass note
        int tones[3];
    };
    const SChord chords[] = {{43, {67, 71, 74}}, {38, {66, 69, 74}}, {40, {64, 67, 71}}, {36, {64, 67, 72}}};
    const SMelodyNote melody[] = {
        {1, 71}, {1, 74}, {2, 79}, {1, 78}, {1, 76}, {2, 74}, {1, 76}, {1, 79}, {2, 71}, {1, 72}, {1, 76}, {2, 74},
        {2, 71}, {1, 74}, {1, 71}, {2, 69}, {1, 78}, {1, 74}, {1, 67}, {1, 71}, {2, 76}, {1, 76}, {1, 74}, {2, 72},
        {1, 74}, {1, 79}, {1, 78}, {1, 79}, {2, 81}, {2, 78}, {1, 79}, {1, 76}, {2, 71}, {1, 72}, {1, 69}, {2, 74},
    };

    for (int bar = 0; bar < s_Bars; ++bar)
    {
        const SChord& chord = chords[bar % std::size(chords)];
        const double barStart = bar * 4 * s_BeatSeconds;
        // Bass on the first and third beat: root, then the fifth above.
        MixMono(pcm, Frames(barStart), Pluck(chord.root, 2.0, 0.996f, 0.5f), 0.35f, 0.0f);
        MixMono(pcm, Frames(barStart + 2 * s_BeatSeconds), Pluck(chord.root + 7, 2.0, 0.996f, 0.5f), 0.25f,
                0.0f);
        // Eighth-note arpeggio up and down the chord, a little to either side.
        const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int step = 0; step < 8; ++step)
        {
            const int note = chord.tones[pattern[step]] - 12;
            MixMono(pcm, Frames(barStart + step * s_BeatSeconds / 2), Pluck(note, 1.5, 0.995f, 0.8f), 0.16f,
                    step % 2 == 0 ? -0.4f : 0.3f);
        }
        // The chord held underneath, slightly detuned between the sides.
        for (const int tone : chord.tones)
        {
            MixMono(pcm, Frames(barStart), Pad(tone - 12, 4 * s_BeatSeconds, -3.0), 0.035f, -0.9f);
            MixMono(pcm, Frames(barStart), Pad(tone - 12, 4 * s_BeatSeconds, 3.0), 0.035f, 0.9f);
        }
    }

    double beat = 0.0;
    for (const SMelodyNote& note : melody)
    {
        if (note.note != 0)
            MixMono(pcm, Frames(beat * s_BeatSeconds), Flute(note.note, note.beats * s_BeatSeconds * 0.9), 0.12f,
                    0.25f);
        beat += note.beats;
    }

    WrapTail(pcm, loopFrames);
    Normalise(pcm, 0.7f);
    return pcm;
}

// A falling pitch from startHz to endHz over the tone, decaying; the thump under a landing.
std::vector<float> Thump(double startHz, double endHz, double seconds, double decaySeconds)
{
    std::vector<float> tone(Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < tone.size(); ++i)
    {
        const double t = static_cast<double>(i) / s_Rate;
        const double frequency = endHz + (startHz - endHz) * std::exp(-t / (decaySeconds * 0.5));
        phase += 2 * Pi * frequency / s_Rate;
        const double attack = std::min(1.0, t / 0.002);
        tone[i] = static_cast<float>(attack * std::exp(-t / decaySeconds) * std::sin(phase));
    }
    return tone;
}

// Low-passed noise dying away: the rustle of dust and straw.
std::vector<float> Rustle(double cutoffHz, double seconds, double decaySeconds)
{
    COnePole filter(cutoffHz, s_Rate);
    std::vector<float> tone(Frames(seconds));
    for (size_t i = 0; i < tone.size(); ++i)
    {
        const double t = static_cast<double>(i) / s_Rate;
        tone[i] = filter.Next(Noise()) * static_cast<float>(std::exp(-t / decaySeconds));
    }
    return tone;
}

// A building set down: a deep thump with a short creak of wood and dust settling.
SPcm HouseLanding()
{
    SPcm pcm = Silence(1, Frames(0.6));
    MixMono(pcm, 0, Thump(140.0, 45.0, 0.6, 0.16), 0.8f, 0.0f);
    MixMono(pcm, 0, Rustle(900.0, 0.6, 0.12), 0.5f, 0.0f);
    MixMono(pcm, Frames(0.05), Bell(NoteFrequency(43), 0.3, 0.05), 0.12f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.75f);
    return pcm;
}

// An animal dropping onto the grass: a light, springy bump.
SPcm PetLanding()
{
    SPcm pcm = Silence(1, Frames(0.3));
    MixMono(pcm, 0, Thump(320.0, 180.0, 0.3, 0.06), 0.6f, 0.0f);
    MixMono(pcm, 0, Rustle(2500.0, 0.3, 0.03), 0.3f, 0.0f);
    MixMono(pcm, Frames(0.04), Thump(520.0, 640.0, 0.2, 0.04), 0.25f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.6f);
    return pcm;
}

// A click that does nothing: two low, buzzing notes falling a fourth.
SPcm FoolAction()
{
    SPcm pcm = Silence(1, Frames(0.4));
    const double notes[] = {57, 52}; // A3, E3
    for (size_t n = 0; n < std::size(notes); ++n)
    {
        const double frequency = NoteFrequency(notes[n]);
        std::vector<float> tone(Frames(0.18));
        for (size_t i = 0; i < tone.size(); ++i)
        {
            const double t = static_cast<double>(i) / s_Rate;
            const double body = std::sin(2 * Pi * frequency * t) + 0.4 * std::sin(2 * Pi * 3 * frequency * t) +
                                0.2 * std::sin(2 * Pi * 5 * frequency * t);
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.09);
            tone[i] = static_cast<float>(envelope * body);
        }
        MixMono(pcm, Frames(0.16 * n), tone, 0.4f, 0.0f);
    }
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.6f);
    return pcm;
}

// An upgrade bought: a quick rising run of three plucked notes under a bright bell.
SPcm ActionUpgrade()
{
    SPcm pcm = Silence(1, Frames(0.5));
    const double notes[] = {67, 71, 74}; // G4, B4, D5
    for (size_t n = 0; n < std::size(notes); ++n)
        MixMono(pcm, Frames(0.07 * n), Pluck(notes[n], 0.3, 0.996f, 0.6f), 0.4f, 0.0f);
    MixMono(pcm, Frames(0.2), Bell(NoteFrequency(86), 0.3, 0.08), 0.2f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.6f);
    return pcm;
}

// A growl: a low sawtooth wobbling in pitch through a dull filter, swelling and dying away.
std::vector<float> Growl(double baseHz, double seconds, double wobbleHz, double cutoffHz)
{
    COnePole filter(cutoffHz, s_Rate);
    std::vector<float> tone(Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < tone.size(); ++i)
    {
        const double t = static_cast<double>(i) / s_Rate;
        const double frequency = baseHz * (1.0 + 0.08 * std::sin(2 * Pi * wobbleHz * t));
        phase += frequency / s_Rate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        const double envelope = std::min(1.0, t / 0.06) * std::min(1.0, (seconds - t) / 0.15);
        tone[i] = filter.Next(static_cast<float>(envelope * (saw + 0.3 * Noise())));
    }
    return tone;
}

// A bar snapping into the cage: a short wooden knock with a metallic tick.
SPcm CageClick()
{
    SPcm pcm = Silence(1, Frames(0.15));
    MixMono(pcm, 0, Thump(900.0, 500.0, 0.15, 0.025), 0.6f, 0.0f);
    MixMono(pcm, 0, Bell(NoteFrequency(88), 0.1, 0.02), 0.2f, 0.0f);
    FadeOut(pcm, Frames(0.02));
    Normalise(pcm, 0.6f);
    return pcm;
}

// The cage giving way: creaks rising in pitch over a rattle, about two seconds.
SPcm CageBreaking()
{
    SPcm pcm = Silence(1, Frames(2.0));
    for (int n = 0; n < 6; ++n)
        MixMono(pcm, Frames(0.3 * n), Thump(300.0 + 60.0 * n, 200.0 + 80.0 * n, 0.25, 0.08), 0.35f, 0.0f);
    MixMono(pcm, 0, Rustle(1800.0, 2.0, 1.2), 0.25f, 0.0f);
    FadeOut(pcm, Frames(0.1));
    Normalise(pcm, 0.6f);
    return pcm;
}

// The cage bursting and the predator off: a crash, then quick running thumps.
SPcm CageBrokeEnemyFlee()
{
    SPcm pcm = Silence(1, Frames(0.9));
    MixMono(pcm, 0, Rustle(3000.0, 0.5, 0.12), 0.7f, 0.0f);
    MixMono(pcm, 0, Thump(200.0, 60.0, 0.4, 0.1), 0.6f, 0.0f);
    for (int n = 0; n < 4; ++n)
        MixMono(pcm, Frames(0.4 + 0.11 * n), Thump(260.0, 140.0, 0.1, 0.03), 0.3f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.7f);
    return pcm;
}

// The dog's fight: a scuffle of growls and thumps, about 1.5 s.
SPcm DogFight()
{
    SPcm pcm = Silence(1, Frames(1.5));
    MixMono(pcm, 0, Growl(110.0, 1.5, 7.0, 900.0), 0.5f, 0.0f);
    MixMono(pcm, 0, Rustle(1500.0, 1.5, 0.9), 0.3f, 0.0f);
    for (int n = 0; n < 5; ++n)
        MixMono(pcm, Frames(0.1 + 0.27 * n), Thump(240.0, 90.0, 0.15, 0.05), 0.4f, 0.0f);
    FadeOut(pcm, Frames(0.08));
    Normalise(pcm, 0.7f);
    return pcm;
}

// The dog giving chase: two short barks.
SPcm DogBay()
{
    SPcm pcm = Silence(1, Frames(0.6));
    for (int n = 0; n < 2; ++n)
        MixMono(pcm, Frames(0.28 * n), Growl(330.0, 0.2, 20.0, 2500.0), 0.6f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.65f);
    return pcm;
}

// The bear's roar: a long, deep growl.
SPcm BearScream()
{
    SPcm pcm = Silence(1, Frames(1.2));
    MixMono(pcm, 0, Growl(70.0, 1.2, 4.0, 600.0), 0.8f, 0.0f);
    FadeOut(pcm, Frames(0.1));
    Normalise(pcm, 0.7f);
    return pcm;
}

// The ferret's chatter: quick high squeaks.
SPcm FerretScream()
{
    SPcm pcm = Silence(1, Frames(0.6));
    for (int n = 0; n < 4; ++n)
        MixMono(pcm, Frames(0.13 * n), Growl(880.0, 0.09, 30.0, 5000.0), 0.5f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.55f);
    return pcm;
}

// The truck back home: a rumble slowing down and two bright horn toots.
SPcm CarCame()
{
    SPcm pcm = Silence(1, Frames(0.8));
    MixMono(pcm, 0, Thump(110.0, 60.0, 0.5, 0.2), 0.5f, 0.0f);
    MixMono(pcm, 0, Rustle(600.0, 0.5, 0.18), 0.3f, 0.0f);
    for (const double start : {0.3, 0.52})
        MixMono(pcm, Frames(start), Bell(NoteFrequency(64), 0.2, 0.08), 0.35f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.7f);
    return pcm;
}

// The airplane coming in: an engine's buzz that swells and fades as it passes.
SPcm HelicopterFlyIn()
{
    const size_t frames = Frames(1.2);
    SPcm pcm = Silence(1, frames);
    std::vector<float> engine(frames);
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / s_Rate;
        const double frequency = 95.0 - 20.0 * t;
        const double body = std::sin(2 * Pi * frequency * t) + 0.5 * std::sin(2 * Pi * 2 * frequency * t) +
                            0.25 * std::sin(2 * Pi * 3 * frequency * t);
        const double flutter = 0.6 + 0.4 * std::sin(2 * Pi * 18.0 * t);
        const double swell = std::sin(Pi * t / 1.2);
        engine[i] = static_cast<float>(swell * flutter * body);
    }
    MixMono(pcm, 0, engine, 0.5f, 0.0f);
    MixMono(pcm, 0, Rustle(1500.0, 1.2, 0.6), 0.15f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.7f);
    return pcm;
}

// A product picked up: a quick plucked pop rising a fifth.
SPcm ProductTake()
{
    SPcm pcm = Silence(1, Frames(0.25));
    MixMono(pcm, 0, Thump(500.0, 900.0, 0.12, 0.03), 0.5f, 0.0f);
    MixMono(pcm, Frames(0.03), Bell(NoteFrequency(76), 0.12, 0.04), 0.3f, 0.0f);
    MixMono(pcm, Frames(0.08), Bell(NoteFrequency(83), 0.15, 0.05), 0.3f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.6f);
    return pcm;
}

// A product set down by its parachute: a soft bump in the grass.
SPcm ProductLanding()
{
    SPcm pcm = Silence(1, Frames(0.3));
    MixMono(pcm, 0, Thump(260.0, 120.0, 0.3, 0.07), 0.6f, 0.0f);
    MixMono(pcm, 0, Rustle(1800.0, 0.3, 0.05), 0.35f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.55f);
    return pcm;
}

struct SRecipe
{
    const char* name;
    std::function<SPcm()> make;
};

// A knock on a house's door: two short wooden taps.
SPcm HouseClick()
{
    SPcm pcm = Silence(1, Frames(0.25));
    MixMono(pcm, 0, Thump(420.0, 300.0, 0.1, 0.02), 0.6f, 0.0f);
    MixMono(pcm, Frames(0.09), Thump(460.0, 320.0, 0.1, 0.02), 0.5f, 0.0f);
    FadeOut(pcm, Frames(0.02));
    Normalise(pcm, 0.6f);
    return pcm;
}

// A plot's board set into the ground: a light knock with a little dust.
SPcm HouseBoardLanding()
{
    SPcm pcm = Silence(1, Frames(0.35));
    MixMono(pcm, 0, Thump(260.0, 120.0, 0.3, 0.06), 0.7f, 0.0f);
    MixMono(pcm, 0, Rustle(1800.0, 0.35, 0.05), 0.3f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.6f);
    return pcm;
}

// A house coming down a level or swapped out: a falling rumble of planks.
SPcm HouseDowngrade()
{
    SPcm pcm = Silence(1, Frames(0.7));
    MixMono(pcm, 0, Thump(200.0, 40.0, 0.7, 0.25), 0.7f, 0.0f);
    MixMono(pcm, 0, Rustle(700.0, 0.7, 0.2), 0.6f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.7f);
    return pcm;
}

// Grass planted: a soft splash of water and the rustle of the grass springing up.
SPcm GrassFeeding()
{
    SPcm pcm = Silence(1, Frames(0.5));
    MixMono(pcm, 0, Rustle(3200.0, 0.25, 0.06), 0.6f, 0.0f);
    MixMono(pcm, Frames(0.03), Thump(420.0, 260.0, 0.2, 0.05), 0.35f, 0.0f);
    MixMono(pcm, Frames(0.12), Rustle(1400.0, 0.35, 0.12), 0.4f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.6f);
    return pcm;
}

// The well filled: water poured, with a few bright drops.
SPcm WellWater()
{
    SPcm pcm = Silence(1, Frames(0.8));
    MixMono(pcm, 0, Rustle(1800.0, 0.7, 0.3), 0.6f, 0.0f);
    const double drops[] = {0.1, 0.25, 0.42};
    for (size_t n = 0; n < std::size(drops); ++n)
        MixMono(pcm, Frames(drops[n]), Bell(NoteFrequency(79 + 2 * static_cast<double>(n)), 0.15, 0.04), 0.25f,
                0.0f);
    FadeOut(pcm, Frames(0.08));
    Normalise(pcm, 0.6f);
    return pcm;
}

// The sprinkler switched: a click of the lever and a short hiss.
SPcm WellAuto()
{
    SPcm pcm = Silence(1, Frames(0.35));
    MixMono(pcm, 0, Thump(900.0, 600.0, 0.08, 0.02), 0.6f, 0.0f);
    MixMono(pcm, Frames(0.05), Rustle(5000.0, 0.3, 0.08), 0.35f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.55f);
    return pcm;
}

// A hen's cluck: two short bright chirps.
SPcm ChickenVoice()
{
    SPcm pcm = Silence(1, Frames(0.4));
    for (int n = 0; n < 2; ++n)
        MixMono(pcm, Frames(0.16 * n), Growl(620.0, 0.12, 25.0, 3500.0), 0.5f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.55f);
    return pcm;
}

// A hungry animal's complaint: a falling, wavering call, about 0.8 s.
SPcm ChickenHungry()
{
    SPcm pcm = Silence(1, Frames(0.8));
    MixMono(pcm, 0, Growl(480.0, 0.35, 9.0, 2500.0), 0.5f, 0.0f);
    MixMono(pcm, Frames(0.4), Growl(400.0, 0.35, 9.0, 2200.0), 0.45f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.5f);
    return pcm;
}

// An animal starving: a low call sinking into a soft thump.
SPcm ChickenDie()
{
    SPcm pcm = Silence(1, Frames(0.7));
    MixMono(pcm, 0, Growl(300.0, 0.45, 3.0, 1500.0), 0.5f, 0.0f);
    MixMono(pcm, Frames(0.45), Thump(220.0, 90.0, 0.25, 0.06), 0.4f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.5f);
    return pcm;
}

// An animal thrown off the farm: a whoosh of rising noise with a squawk.
SPcm PetFlyout()
{
    SPcm pcm = Silence(1, Frames(0.6));
    MixMono(pcm, 0, Rustle(2500.0, 0.6, 0.4), 0.5f, 0.0f);
    MixMono(pcm, 0, Growl(700.0, 0.2, 30.0, 4000.0), 0.4f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.6f);
    return pcm;
}

// The pig's grunt: two short low snorts, about 0.5 s.
SPcm PigVoice()
{
    SPcm pcm = Silence(1, Frames(0.5));
    for (int n = 0; n < 2; ++n)
        MixMono(pcm, Frames(0.22 * n), Growl(160.0, 0.18, 30.0, 1400.0), 0.55f, 0.0f);
    FadeOut(pcm, Frames(0.03));
    Normalise(pcm, 0.55f);
    return pcm;
}

// A hungry pig: a long falling squeal, about 0.9 s.
SPcm PigHungry()
{
    SPcm pcm = Silence(1, Frames(0.9));
    MixMono(pcm, 0, Growl(700.0, 0.5, 12.0, 3000.0), 0.5f, 0.0f);
    MixMono(pcm, Frames(0.5), Growl(180.0, 0.3, 25.0, 1400.0), 0.4f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.5f);
    return pcm;
}

// A pig starving: a sinking grunt into a heavy thump.
SPcm PigDie()
{
    SPcm pcm = Silence(1, Frames(0.8));
    MixMono(pcm, 0, Growl(200.0, 0.5, 6.0, 1200.0), 0.5f, 0.0f);
    MixMono(pcm, Frames(0.5), Thump(160.0, 60.0, 0.3, 0.08), 0.45f, 0.0f);
    FadeOut(pcm, Frames(0.05));
    Normalise(pcm, 0.5f);
    return pcm;
}

// A new best time: a rising brass-like arpeggio of bells, C5 E5 G5, then the octave held over its chord,
// about 1.6 s.
SPcm FanfareBestTime()
{
    SPcm pcm = Silence(1, Frames(1.6));
    const double notes[] = {72, 76, 79}; // C5, E5, G5
    for (size_t n = 0; n < std::size(notes); ++n)
        MixMono(pcm, Frames(0.14 * static_cast<double>(n)), Bell(NoteFrequency(notes[n]), 0.4, 0.1), 0.3f,
                0.0f);
    for (const double note : {84.0, 79.0, 76.0}) // C6 over G5 and E5
        MixMono(pcm, Frames(0.45), Bell(NoteFrequency(note), 1.1, 0.3), 0.25f, 0.0f);
    FadeOut(pcm, Frames(0.1));
    Normalise(pcm, 0.6f);
    return pcm;
}

// A level's goals reached on the map: a quick rising fourth of bells, G4 C5, then C5 E5 G5 rung together,
// about 1.2 s.
SPcm FanfareAim()
{
    SPcm pcm = Silence(1, Frames(1.2));
    const double notes[] = {67, 72}; // G4, C5
    for (size_t n = 0; n < std::size(notes); ++n)
        MixMono(pcm, Frames(0.12 * static_cast<double>(n)), Bell(NoteFrequency(notes[n]), 0.3, 0.08), 0.3f,
                0.0f);
    for (const double note : {72.0, 76.0, 79.0}) // C5, E5, G5
        MixMono(pcm, Frames(0.3), Bell(NoteFrequency(note), 0.85, 0.25), 0.25f, 0.0f);
    FadeOut(pcm, Frames(0.1));
    Normalise(pcm, 0.6f);
    return pcm;
}

// A cargo box emptied: two soft plucked notes falling a third.
SPcm ItemCancel()
{
    SPcm pcm = Silence(1, Frames(0.35));
    const double notes[] = {72, 68}; // C5, G#4
    for (size_t n = 0; n < std::size(notes); ++n)
        MixMono(pcm, Frames(0.08 * n), Pluck(notes[n], 0.25, 0.994f, 0.4f), 0.4f, 0.0f);
    FadeOut(pcm, Frames(0.04));
    Normalise(pcm, 0.5f);
    return pcm;
}

// The roulette's reels turning, played in a loop: eight wooden ticks of a ratchet, each dying out before the
// next, the last before the loop comes round.
SPcm Roulette()
{
    constexpr int Ticks = 8;
    constexpr double Gap = 0.075;
    SPcm pcm = Silence(1, Frames(Ticks * Gap));
    for (int tick = 0; tick < Ticks; ++tick)
        MixMono(pcm, Frames(Gap * tick), Thump(1400.0, 900.0, 0.05, 0.008), tick % 2 == 0 ? 0.6f : 0.45f, 0.0f);
    Normalise(pcm, 0.5f);
    return pcm;
}

const SRecipe s_Recipes[] = {
    {"click", Click},
    {"twinkle", Twinkle},
    {"meadow_theme", MeadowTheme},
    {"house_landing", HouseLanding},
    {"pet_landing", PetLanding},
    {"fool_action", FoolAction},
    {"action_upgrade", ActionUpgrade},
    {"cage_click", CageClick},
    {"cage_breaking", CageBreaking},
    {"cage_broke_enemy_flee", CageBrokeEnemyFlee},
    {"dog_fight", DogFight},
    {"dog_bay", DogBay},
    {"bear_scream", BearScream},
    {"ferret_scream", FerretScream},
    {"car_came", CarCame},
    {"helicopter_flyin", HelicopterFlyIn},
    {"product_take", ProductTake},
    {"product_landing", ProductLanding},
    {"house_click", HouseClick},
    {"house_board_landing", HouseBoardLanding},
    {"house_downgrade", HouseDowngrade},
    {"action_grass_feeding", GrassFeeding},
    {"action_well_water", WellWater},
    {"action_well_auto", WellAuto},
    {"chicken_voice", ChickenVoice},
    {"chicken_hungry", ChickenHungry},
    {"chicken_die", ChickenDie},
    {"pet_flyout", PetFlyout},
    {"pig_voice", PigVoice},
    {"pig_hungry", PigHungry},
    {"pig_die", PigDie},
    // The end-level dialog.
    {"fanfare_best_time", FanfareBestTime},
    {"item_cancel", ItemCancel},
    // The world map.
    {"fanfare_aim", FanfareAim},
    // The roulette.
    {"roulette", Roulette},
};

} // namespace

std::vector<std::string> SampleSoundNames()
{
    std::vector<std::string> names;
    for (const SRecipe& recipe : s_Recipes)
        names.emplace_back(recipe.name);
    return names;
}

bool MakeSampleSound(const std::string& name, SPcm& pcm)
{
    for (const SRecipe& recipe : s_Recipes)
    {
        if (name == recipe.name)
        {
            ReseedNoise(recipe.name);
            pcm = recipe.make();
            return true;
        }
    }
    return false;
}

} // namespace vx::tools::sound
