// Engine video decoding (stream + conversion) against bare libvpx and a plain conversion loop.
#include "AlternatePasses.h"

#include "vx/graphics/I420Conversion.h"
#include "vx/graphics/WebMStream.h"

#include "support/TestVideo.h"

#include <benchmark/benchmark.h>
#include <vpx/vp8dx.h>

#include <cmath>
#include <stdexcept>

namespace
{

using namespace vx;

constexpr uint32_t s_Width = 1280;
constexpr uint32_t s_Height = 720;
constexpr uint32_t s_Frames = 60;
constexpr uint32_t s_KeyEvery = 30;

// Moving texture: two drifting sine gratings in luma, slow colour waves in chroma.
tools::art::SI420Picture TexturedPicture(uint32_t index, bool mask)
{
    tools::art::SI420Picture picture(s_Width, s_Height);
    for (uint32_t row = 0; row < s_Height; ++row)
    {
        for (uint32_t column = 0; column < s_Width; ++column)
        {
            // Each sine lies in -1 to 1, so the sum is at most 2 either way and the factor 40
            // below makes that 80 levels. From one frame to the next the pattern moves 4 columns
            // to the left and 3 rows down.
            const double wave =
                std::sin((column + 4.0 * index) * 0.07) + std::sin((row - 3.0 * index) * 0.05);
            // The mask's ramp climbs from 0 at the left to almost 219 at the right, 109.5 at
            // column 640, so its waves can run past both ends of the clamp to 16..235. The colour
            // clip stays within 128 plus or minus 80, 48 to 208, and is never clamped.
            const double ramp = mask ? column * 219.0 / s_Width : 128.0;
            picture.y[size_t{row} * s_Width + column] =
                static_cast<uint8_t>(std::clamp(ramp + 40.0 * wave, 16.0, 235.0));
        }
    }
    for (uint32_t row = 0; row < s_Height / 2; ++row)
    {
        for (uint32_t column = 0; column < picture.ChromaWidth(); ++column)
        {
            const size_t at = size_t{row} * picture.ChromaWidth() + column;
            // 128 is neutral chroma, so the mask carries its information in luma alone; the colour
            // clip swings from 78 to 178.
            picture.u[at] = mask ? 128 : static_cast<uint8_t>(128 + 50 * std::sin((column + index) * 0.03));
            picture.v[at] = mask ? 128 : static_cast<uint8_t>(128 + 50 * std::cos((row + index) * 0.02));
        }
    }
    return picture;
}

// One encoded clip in two forms: the bare frames feed the peer's decoders and the container bytes
// feed the engine's streams, so both sides decode the same data.
struct SClip
{
    std::vector<tools::art::SWebmFrame> frames;
    std::vector<uint8_t> bytes;
};

SClip EncodeClip(bool mask)
{
    tools::art::CVp8Encoder encoder(s_Width, s_Height, 2000);
    SClip clip;
    for (uint32_t i = 0; i < s_Frames; ++i)
    {
        const bool key = i % s_KeyEvery == 0;
        // Times step by 40 a frame: frame 30, the second key frame, gets 1200, and the 60 frames
        // make the duration of 2400 set below.
        clip.frames.push_back(
            {static_cast<int64_t>(i) * 40, key, encoder.Encode(TexturedPicture(i, mask), key)});
    }
    tools::art::SWebmLayout layout;
    layout.width = s_Width;
    layout.height = s_Height;
    layout.duration = s_Frames * 40.0;
    clip.bytes = tools::art::WriteWebm(layout, clip.frames);
    return clip;
}

// Encoded on first use and kept until exit, since the engine's streams are opened over these bytes
// and later cases use them again.
const SClip& Colour()
{
    static const SClip clip = EncodeClip(false);
    return clip;
}

// Reached only from translucent cases, so the opaque benchmark run alone never encodes it.
const SClip& Mask()
{
    static const SClip clip = EncodeClip(true);
    return clip;
}

using Bgra = std::vector<uint8_t>;
using FrameSink = void (*)(uint32_t frame, const Bgra& picture, void* context);

// The engine's path: streams opened once, each pass rewinds and decodes every frame in order.
class CEngineSide
{
public:
    explicit CEngineSide(bool translucent)
        : m_Translucent(translucent), m_Picture(size_t{s_Width} * s_Height * 4)
    {
        if (!m_Colour.Open(Colour().bytes.data(), Colour().bytes.size()) ||
            (translucent && !m_Mask.Open(Mask().bytes.data(), Mask().bytes.size())))
            throw std::runtime_error("bench clip does not open");
    }

    // The sink gets the one m_Picture buffer, which the next frame overwrites; a sink that needs
    // the picture later has to copy it.
    template <typename Sink> void Pass(Sink&& sink)
    {
        for (uint32_t i = 0; i < s_Frames; ++i)
        {
            Step(m_Colour, i);
            if (m_Translucent)
            {
                Step(m_Mask, i);
                vx::graphics::ConvertI420AlphaToBgra(m_Picture.data(), m_Colour.GetLastImage(),
                                                     m_Mask.GetLastImage(), s_Width, s_Height);
            }
            else
                vx::graphics::ConvertI420ToBgra(m_Picture.data(), m_Colour.GetLastImage(), s_Width, s_Height);
            sink(i, m_Picture);
        }
    }

private:
    // Seek(0) at frame 0 lets a pass be repeated on an open stream, so frames must be asked for in
    // order from 0. The result of GetImage is dropped because Pass reads the picture through
    // GetLastImage.
    static void Step(vx::graphics::CWebMStream& stream, uint32_t frame)
    {
        if (frame == 0)
            stream.Seek(0);
        else
            stream.DecodeNext();
        (void)stream.GetImage();
    }

    bool m_Translucent;
    vx::graphics::CWebMStream m_Colour;
    vx::graphics::CWebMStream m_Mask;
    Bgra m_Picture;
};

// The peer: bare decoders fed the same frames, initialised the same way, and the plain conversion loop.
class CPeerSide
{
public:
    explicit CPeerSide(bool translucent)
        : m_Translucent(translucent), m_Picture(size_t{s_Width} * s_Height * 4)
    {
        vpx_codec_dec_init(&m_Colour, vpx_codec_vp8_dx(), nullptr, 0);
        vpx_codec_dec_init(&m_Mask, vpx_codec_vp8_dx(), nullptr, 0);
    }
    ~CPeerSide()
    {
        vpx_codec_destroy(&m_Colour);
        vpx_codec_destroy(&m_Mask);
    }

    // The decoders are not reset between passes: frame 0 is a key frame, which needs no earlier
    // picture, so a new pass can follow the last frame of the one before.
    template <typename Sink> void Pass(Sink&& sink)
    {
        for (uint32_t i = 0; i < s_Frames; ++i)
        {
            const vpx_image_t* colour = Decode(m_Colour, Colour().frames[i]);
            const vpx_image_t* mask = m_Translucent ? Decode(m_Mask, Mask().frames[i]) : nullptr;
            test::PlainBgra(*colour, mask, m_Picture.data());
            sink(i, m_Picture);
        }
    }

private:
    // The returned image belongs to the decoder and holds until its next decode call, so Pass
    // converts it before going on. A null iterator asks for the first picture of the frame just
    // decoded.
    static const vpx_image_t* Decode(vpx_codec_ctx_t& decoder, const tools::art::SWebmFrame& frame)
    {
        vpx_codec_decode(&decoder, frame.data.data(), static_cast<unsigned>(frame.data.size()), nullptr, 0);
        vpx_codec_iter_t iterator = nullptr;
        return vpx_codec_get_frame(&decoder, &iterator);
    }

    bool m_Translucent;
    vpx_codec_ctx_t m_Colour{};
    vpx_codec_ctx_t m_Mask{};
    Bgra m_Picture;
};

void Compare(benchmark::State& state, CEngineSide& engine, CPeerSide& peer)
{
    // Holds a copy of all 60 peer pictures, 1280 * 720 * 4 = 3,686,400 bytes each or about 211 MiB
    // together, and frees them on return, before the timed passes start.
    std::vector<Bgra> expected;
    peer.Pass([&](uint32_t, const Bgra& picture) { expected.push_back(picture); });
    bool same = true;
    engine.Pass([&](uint32_t frame, const Bgra& picture) { same = same && picture == expected[frame]; });
    if (!same)
        state.SkipWithError("engine pictures differ from the peer's");
}

void RunCase(benchmark::State& state, bool translucent)
{
    CEngineSide engine(translucent);
    CPeerSide peer(translucent);
    Compare(state, engine, peer);

    const auto ignore = [](uint32_t, const Bgra& picture) { benchmark::DoNotOptimize(picture.data()); };
    const vx::bench::SPairSeconds seconds = vx::bench::AlternatePasses(
        state, [&] { engine.Pass(ignore); }, [&] { peer.Pass(ignore); });
    // An iteration decodes all 60 frames on each side, so 10 iterations make 600 frames, and 3
    // seconds on one side would give 5 ms per frame.
    const double frames = static_cast<double>(state.iterations()) * s_Frames;
    const double engineMs = seconds.engine * 1000 / frames;
    const double peerMs = seconds.peer * 1000 / frames;
    state.counters["engine_ms_per_frame"] = engineMs;
    state.counters["peer_ms_per_frame"] = peerMs;
    state.counters["engine_over_peer"] = engineMs / peerMs;
}

void BM_VideoDecodeOpaque(benchmark::State& state)
{
    RunCase(state, false);
}

void BM_VideoDecodeTranslucent(benchmark::State& state)
{
    RunCase(state, true);
}

BENCHMARK(BM_VideoDecodeOpaque)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VideoDecodeTranslucent)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
